#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/platform/InputEvent.h"

namespace brim {

// The frame's touches, keys and mouse, built from the raw events a platform queued.
// The same code serves the SDL window and headless runs, so the autopilot's touches
// take the path a player's do.
class Input {
public:
    void Enqueue(const InputEvent& e) { queue_.push_back(e); }
    // Turns the queued events into this frame's state; the platform calls it once a frame.
    void BeginFrame();

    // The events that made this frame's state, in arrival order.
    const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)].touch; }

    bool GetKey(Key k) const { return keys_[Index(k)].held; }
    bool GetKeyDown(Key k) const { return keys_[Index(k)].down; }
    bool GetKeyUp(Key k) const { return keys_[Index(k)].up; }

    // Left mouse button; on desktop it also acts as one finger.
    bool GetMouseButton() const { return mouse_.held; }
    bool GetMouseButtonDown() const { return mouse_.down; }
    bool GetMouseButtonUp() const { return mouse_.up; }
    Vector2 mousePosition() const { return mousePosition_; }

private:
    struct Slot {
        Touch touch;
        std::int64_t source = 0;
        bool endPending = false;  // began and ended in one frame: Began now, Ended next frame
        TouchPhase pendingPhase = TouchPhase::Ended;
    };
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }

    void Apply(const InputEvent& e);
    Slot* Live(std::int64_t source);
    int FreeFingerId() const;

    std::vector<InputEvent> queue_;
    std::vector<InputEvent> frameEvents_;
    std::vector<Slot> touches_;
    std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys_{};
    KeyState mouse_;
    Vector2 mousePosition_;
};

}  // namespace brim
