/*
 * Moves the content object with one finger, frame by frame. A touch that begins on the panel owns
 * the drag through finger_ until it ends, and each move is clamped between the starting height
 * read in Start and the height that brings the last row into view.
 */
#include "game/menus/LeaderboardScroll.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRoot.h"
#include "game/menus/Leaderboard.h"

namespace brim {

void LeaderboardScroll::Start() {
    if (GameObject* c = content.get()) topY_ = c->transform().localPosition().y;
}

void LeaderboardScroll::Update() {
    const Input* input = scene().Get<Input>();
    const Panel* panel = gameObject().GetComponent<Panel>();
    GameObject* c = content.get();
    const UIRoot* root = panel ? panel->root() : nullptr;
    if (!input || !c || !root) return;
    for (int i = 0; i < input->touchCount(); ++i) {
        const Touch& t = input->GetTouch(i);
        if (t.phase == TouchPhase::Began && !dragging_ && panel->ContainsUI(root->ScreenToUI(t.position))) {
            dragging_ = true;
            finger_ = t.fingerId;
        }
        if (!dragging_ || t.fingerId != finger_) continue;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            dragging_ = false;
            continue;
        }
        // Screen pixels to UI units along y.
        const float dy = root->ScreenToUI(t.position).y - root->ScreenToUI(t.position - t.deltaPosition).y;
        int rows = 0;
        for (const auto& child : c->children()) rows += child && child->activeSelf() ? 1 : 0;
        // With 20 rows and a panel 600 high, 20 * 74.5 - 600 leaves 890 units to scroll; a list
        // shorter than the panel gets 0 and stays put.
        const float room = std::max(0.0f, static_cast<float>(rows) * Leaderboard::kRowStep - panel->size.y);
        Vector3 at = c->transform().localPosition();
        at.y = std::clamp(at.y + dy, topY_, topY_ + room);
        c->transform().SetLocalPosition(at);
    }
    // Frees the drag if its finger vanished without an ended or cancelled touch.
    if (input->touchCount() == 0) dragging_ = false;
}

}  // namespace brim
