/*
 * Turns collected events into platform state and queued input. PumpEvents runs the subclass's
 * CollectEvents, which passes each event to Deliver; that updates quit, size and pause state,
 * calls the pause listeners and then queues the event.
 */
#include "engine/platform/Platform.h"

#include <algorithm>

namespace brim {

void Platform::PumpEvents() {
    CollectEvents();
    input_.BeginFrame();
}

std::string Platform::preferredLanguage() const {
    auto cut = locale_.find_first_of("-_");
    return cut == std::string::npos ? locale_ : locale_.substr(0, cut);
}

int Platform::AddPauseListener(std::function<void(bool)> listener) {
    listeners_.push_back({nextListener_, std::move(listener)});
    return nextListener_++;
}

void Platform::RemovePauseListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Platform::SetResolution(int w, int h) {
    const bool valid = w > 0 && h > 0;
    // One bad side clears both, so a chosen width is never paired with the window's height.
    resW_ = valid ? w : 0;
    resH_ = valid ? h : 0;
}

void Platform::Deliver(const InputEvent& event) {
    using T = InputEvent::Type;
    InputEvent e = event;
    const bool touch = e.type == T::TouchDown || e.type == T::TouchMove || e.type == T::TouchUp || e.type == T::TouchCancel;
    // With 1280 x 720 chosen on a 2560 x 1440 drawable, a touch at x 1000 becomes 500.
    if (touch && resW_ > 0) {
        // From window pixels to the pixels the game draws at.
        e.position.x *= static_cast<float>(resW_) / static_cast<float>(width_);
        e.position.y *= static_cast<float>(resH_) / static_cast<float>(height_);
    }
    switch (e.type) {
        case T::Quit:
            quit_ = true;
            break;
        case T::Resize:
            if (e.width > 0 && e.height > 0) SetScreenSize(e.width, e.height);
            break;
        case T::Pause:
        case T::Resume: {
            const bool nowPaused = e.type == T::Pause;
            // Leaves only the switch: listeners are not called twice, but the repeated event is
            // still queued below.
            if (nowPaused == paused_) break;  // SDL reports both "will" and "did"
            paused_ = nowPaused;
            // A copy, so a listener may remove itself.
            auto listeners = listeners_;
            for (auto& l : listeners) l.fn(nowPaused);
            break;
        }
        default:
            break;
    }
    input_.Enqueue(e);
}

}  // namespace brim
