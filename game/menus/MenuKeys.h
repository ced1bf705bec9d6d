#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace brim {

// The desktop keys for the touch screens: Enter or Space presses the shown screen's main
// control, Escape goes back (or pauses a match), P pauses and resumes, the arrows page a
// list. Only the topmost
// shown screen answers, so a key never reaches a screen hidden under another.
class MenuKeys : public Behaviour<MenuKeys> {
public:
    struct Screen {
        Screen(Ref<GameObject> shown, std::function<void()> onMain = {}, std::function<void()> onBack = {},
               std::function<void()> onPause = {}, std::function<void()> onLeft = {},
               std::function<void()> onRight = {})
            : screen(shown),
              main(std::move(onMain)),
              back(std::move(onBack)),
              pause(std::move(onPause)),
              left(std::move(onLeft)),
              right(std::move(onRight)) {}
        Ref<GameObject> screen;
        std::function<void()> main;   // Enter, Space
        std::function<void()> back;   // Escape
        std::function<void()> pause;  // P
        std::function<void()> left;   // the arrow keys, for screens that page
        std::function<void()> right;
    };

    // A screen above every one added before it.
    void Add(Screen screen);
    void Update() override;

private:
    std::vector<Screen> screens_;  // lowest first
};

}  // namespace brim
