/*
 * Rebuilds a block of hearts from scratch for each new health value. Initialize stores the row
 * length and target before it calls SetNowHp, because the layout done there needs the row length.
 * SetNowHp drops the old hearts, creates the new ones and places them where HeartPositions says,
 * while LateUpdate only moves the block as a whole.
 */
#include "game/hud/HpUI.h"

#include "engine/core/Scene.h"
#include "game/match/GamePool.h"

namespace brim {

void HpUI::Initialize(int _numberPerLayer, int _nowHp, GameObject* _followTarget) {
    numberPerLayer = _numberPerLayer;
    followTarget = _followTarget;
    SetNowHp(_nowHp);
}

void HpUI::SetNowHp(int _nowHp) {
    if (heartsRoot) {
        Transform& root = heartsRoot->transform();
        for (int i = root.childCount() - 1; i >= 0; --i) {
            GameObject& child = root.GetChild(i).gameObject();
            // Off at once, so the old hearts never show beside the new ones this frame.
            child.SetActive(false);
            scene().Destroy(child);
        }
    }
    // A negative value would turn into a huge count in the cast to size_t below.
    nowHp = _nowHp < 0 ? 0 : _nowHp;
    hearts.assign(static_cast<std::size_t>(nowHp), Ref<GameObject>());
    InitializeHeartUI();
    SetHeartUIPosition();
}

void HpUI::InitializeHeartUI() {
    for (auto& heart : hearts) heart = InstantiateHeartUI();
}

GameObject* HpUI::InstantiateHeartUI() {
    // A null result leaves an empty entry in hearts, which SetHeartUIPosition skips.
    if (!heartUI_Template || !heartsRoot) return nullptr;
    Transform& root = heartsRoot->transform();
    GameObject& heart = scene().Instantiate(*heartUI_Template, root.position(), root.rotation(), heartsRoot.get());
    heart.transform().SetLocalScale(Vector3::one());
    return &heart;
}

std::vector<Vector3> HpUI::HeartPositions(int n, int perLayer) {
    std::vector<Vector3> out;
    if (n <= 0 || perLayer <= 0) return out;
    // Rounds up, and the last row takes what is left, so it is never empty. 7 hearts at 5 per row
    // make 2 rows: x = 0, -320, 320, -640, 640 at y = 0, then x = 160, -160 at y = 320.
    const int layers = (n + perLayer - 1) / perLayer;
    for (int r = 1; r <= layers; ++r) {
        const int count = r == layers ? n - perLayer * (layers - 1) : perLayer;
        const float y = Spacing * static_cast<float>(r) - Spacing;
        const bool odd = count % 2 == 1;
        for (int i = 0; i < count; ++i) {
            float x = 0.0f;
            if (odd && i > 0) {
                // Beside a middle heart: pairs at -k, +k steps.
                const int j = i - 1;
                x = (j % 2 == 0 ? -1.0f : 1.0f) * Spacing * static_cast<float>(j / 2 + 1);
            } else if (!odd) {
                // No middle heart: pairs half a step further out, the right one first.
                x = (i % 2 == 0 ? 1.0f : -1.0f) * (Spacing * static_cast<float>(i / 2) + Spacing * 0.5f);
            }
            out.push_back({x, y, 0.0f});
        }
    }
    return out;
}

void HpUI::SetHeartUIPosition() {
    const std::vector<Vector3> positions = HeartPositions(nowHp, numberPerLayer);
    for (std::size_t i = 0; i < hearts.size() && i < positions.size(); ++i) {
        if (hearts[i]) hearts[i]->transform().SetLocalPosition(positions[i]);
        // Steps 0, 1, 0 ... with every heart placed beside the centre; a row starts at 0.
        roundTimes = positions[i].x == 0.0f ? 0 : (roundTimes + 1) % 2;
    }
}

void HpUI::Recycle() {
    if (GamePool::hpUIPool) GamePool::hpUIPool->Recycle(gameObject());
    else scene().Destroy(gameObject());
}

void HpUI::LateUpdate() {
    // Copies the position only, so the block does not turn with its target; without a target it
    // stays where it is.
    if (followTarget) transform().SetPosition(followTarget->transform().position());
}

}  // namespace brim
