/*
 * Sends a key press to the highest shown screen. Add puts each screen above the earlier ones, and
 * Update walks the list from its end to the first one active in the hierarchy.
 */
#include "game/menus/MenuKeys.h"

#include "engine/core/Scene.h"
#include "engine/platform/Input.h"

namespace brim {

void MenuKeys::Add(Screen screen) { screens_.push_back(std::move(screen)); }

void MenuKeys::Update() {
    const Input* input = scene().Get<Input>();
    if (!input) return;
    const bool main = input->GetKeyDown(Key::Return) || input->GetKeyDown(Key::Space);
    const bool back = input->GetKeyDown(Key::Escape);
    const bool pause = input->GetKeyDown(Key::P);
    const bool left = input->GetKeyDown(Key::Left);
    const bool right = input->GetKeyDown(Key::Right);
    if (!main && !back && !pause && !left && !right) return;
    for (auto it = screens_.rbegin(); it != screens_.rend(); ++it) {
        if (!it->screen || !it->screen->activeInHierarchy()) continue;
        // Copied: the action may open or close screens, and so change what is on top.
        const Screen top = *it;
        // One action a frame at most; a key without an action here falls through to the next
        // pressed key.
        if (main && top.main) top.main();
        else if (back && top.back) top.back();
        else if (pause && top.pause) top.pause();
        else if (left && top.left) top.left();
        else if (right && top.right) top.right();
        // Ends the search even if nothing ran, so lower screens stay silent.
        return;
    }
}

}  // namespace brim
