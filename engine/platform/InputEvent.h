#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace brim {

// Keys the game listens to; anything else is dropped at the platform edge.
enum class Key {
    Left, Right, Up, Down,
    A, D, F, H, P, Q, S, W,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Escape, Space, Return, F12,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger as the game sees it during a frame. Positions are pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;  // small, reused once the finger is gone
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame
};

// What a platform hands to the input layer, in arrival order.
struct InputEvent {
    enum class Type {
        TouchDown, TouchMove, TouchUp, TouchCancel,
        KeyDown, KeyUp,
        Resize,   // size carries the new drawable size
        Pause,    // the app went to the background
        Resume,
        Quit,
    };
    Type type = Type::TouchDown;
    // Source id of a finger; the desktop mouse uses MouseFinger.
    std::int64_t finger = 0;
    Vector2 position;  // pixels, origin bottom-left
    Key key = Key::Count;
    int width = 0, height = 0;

    static constexpr std::int64_t MouseFinger = -1;

    static InputEvent TouchAt(Type t, std::int64_t finger, Vector2 pos) {
        InputEvent e;
        e.type = t;
        e.finger = finger;
        e.position = pos;
        return e;
    }
    static InputEvent KeyEvent(Type t, Key k) {
        InputEvent e;
        e.type = t;
        e.key = k;
        return e;
    }
    static InputEvent Of(Type t) {
        InputEvent e;
        e.type = t;
        return e;
    }
};

}  // namespace brim
