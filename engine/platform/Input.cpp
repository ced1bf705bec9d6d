/*
 * Turns queued raw events into the touches, keys and mouse state the game reads for one frame.
 * BeginFrame first ages the old state, dropping ended touches and clearing the one-frame flags,
 * and then applies the new events in arrival order; that order matters, since ageing afterwards
 * would wipe what the events had just set.
 */
#include "engine/platform/Input.h"

#include <algorithm>

namespace brim {

namespace {
bool Finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

void Input::BeginFrame() {
    // Fingers reported as ended last frame are gone now.
    std::erase_if(touches_, [](const Slot& s) { return Finished(s.touch.phase); });
    for (Slot& s : touches_) {
        s.touch.deltaPosition = {};
        // The tap showed its Began last frame; its held-back end is shown now, and the slot goes
        // next frame.
        if (s.endPending) {
            s.touch.phase = s.pendingPhase;
            s.endPending = false;
        } else {
            s.touch.phase = TouchPhase::Stationary;
        }
    }
    for (KeyState& k : keys_) k.down = k.up = false;
    mouse_.down = mouse_.up = false;

    frameEvents_.swap(queue_);
    // After the swap queue_ holds the previous frame's events, which must not be applied again.
    queue_.clear();
    for (const InputEvent& e : frameEvents_) Apply(e);
}

// Skips touches whose end is pending, so a second tap by the same finger within one frame gets its
// own slot.
Input::Slot* Input::Live(std::int64_t source) {
    for (Slot& s : touches_)
        if (s.source == source && !Finished(s.touch.phase) && !s.endPending) return &s;
    return nullptr;
}

// Takes the lowest id not in use. A touch that has ended keeps its id until the next BeginFrame
// removes it.
int Input::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = std::any_of(touches_.begin(), touches_.end(), [id](const Slot& s) { return s.touch.fingerId == id; });
        if (!used) return id;
    }
}

void Input::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    const bool isMouse = e.finger == InputEvent::MouseFinger;
    switch (e.type) {
        case T::TouchDown: {
            if (isMouse) {
                mousePosition_ = e.position;
                if (!mouse_.held) mouse_.held = mouse_.down = true;
            }
            if (Slot* s = Live(e.finger)) {  // a repeated down reads as a move
                s->touch.deltaPosition = s->touch.deltaPosition + (e.position - s->touch.position);
                s->touch.position = e.position;
                break;
            }
            Slot s;
            s.source = e.finger;
            s.touch.fingerId = FreeFingerId();
            s.touch.phase = TouchPhase::Began;
            s.touch.position = e.position;
            touches_.push_back(s);
            break;
        }
        case T::TouchMove: {
            if (isMouse) mousePosition_ = e.position;
            Slot* s = Live(e.finger);
            if (!s) break;  // the mouse moving with no button down is not a finger
            // Deltas add up over the frame: moves from 10 to 14 to 20 give 4 + 6 = 10.
            s->touch.deltaPosition = s->touch.deltaPosition + (e.position - s->touch.position);
            s->touch.position = e.position;
            // A new touch that also moves stays Began, so the game does not miss its start.
            if (s->touch.phase != TouchPhase::Began) s->touch.phase = TouchPhase::Moved;
            break;
        }
        case T::TouchUp:
        case T::TouchCancel: {
            if (isMouse) {
                mousePosition_ = e.position;
                // Press and release in one frame leave down and up both set with held false.
                if (mouse_.held) {
                    mouse_.held = false;
                    mouse_.up = true;
                }
            }
            Slot* s = Live(e.finger);
            if (!s) break;
            const TouchPhase end = e.type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            s->touch.deltaPosition = s->touch.deltaPosition + (e.position - s->touch.position);
            s->touch.position = e.position;
            if (s->touch.phase == TouchPhase::Began) {
                // A tap inside one frame must still show its Began to the game.
                s->endPending = true;
                s->pendingPhase = end;
            } else {
                s->touch.phase = end;
            }
            break;
        }
        case T::KeyDown: {
            // Key::Count is the size of keys_, so using it as an index would run past the end.
            if (e.key == Key::Count) break;
            KeyState& k = keys_[Index(e.key)];
            if (!k.held) k.held = k.down = true;  // auto-repeat is not a new press
            break;
        }
        case T::KeyUp: {
            if (e.key == Key::Count) break;
            KeyState& k = keys_[Index(e.key)];
            if (k.held) {
                k.held = false;
                k.up = true;
            }
            break;
        }
        // Resize, Pause, Resume and Quit change no input state but can still be read through
        // frameEvents().
        default:
            break;
    }
}

}  // namespace brim
