/*
 * Hands out pooled markers and spreads them along the screen border so that they do not cover each
 * other. PlaceMarker and MarkerSpace share one per-frame cache, which NewFrame rebuilds on the
 * first call of a frame and later calls reuse. Spots are granted in call order: the first marker
 * gets its own and later ones give way.
 */
#include "game/hud/FlagUIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiSpace.h"
#include "game/hud/HudLayout.h"
#include "game/hud/FlagUI.h"
#include "game/match/GamePool.h"

namespace brim {

FlagUI* FlagUIManager::InstantiateFlagUI(FlagType flagType, bool /*isHideRealFlag*/) {
    if (!GamePool::flagUIPool) return nullptr;
    GameObject* marker = GamePool::flagUIPool->Spawn();
    if (!marker) return nullptr;
    auto* ui = marker->GetComponent<FlagUI>();
    if (!ui) {
        Log::Warning("marker pool template has no FlagUI");
        // The object has already been spawned, so it goes back rather than being lost to the pool.
        GamePool::flagUIPool->Recycle(*marker);
        return nullptr;
    }
    marker->transform().SetParent(&transform(), false);
    marker->transform().SetLocalScale(Vector3::one());
    ui->Initialize(flagType, false);
    return ui;
}

void FlagUIManager::NewFrame() {
    if (time().frameCount == frame_) return;
    frame_ = time().frameCount;
    placed_.clear();
    const UIRoot* root = UiSpace::RootOf(gameObject());
    zones_ = HudLayout::ZonesFor(root ? root->VirtualSize() : Vector2{1280, 720});
    space_ = UiSpace::ObjectToUI(gameObject()) * UiSpace::ContentShift(gameObject());
}

const UiAffine& FlagUIManager::MarkerSpace() {
    NewFrame();
    return space_;
}

Vector2 FlagUIManager::PlaceMarker(float degrees) {
    NewFrame();
    const HudZones& zones = zones_;
    const auto clear = [&](Vector2 p) {
        for (const Vector2& q : placed_)
            if ((p - q).magnitude() < MarkerSpacing) return false;
        return true;
    };
    Vector2 at = HudLayout::MarkerPoint(zones, degrees);
    // Step out to either side in turn; past a quarter turn the marker would point nowhere near
    // its object, so it then shares the spot.
    constexpr float kStep = 3.0f;
    // k = 1, 2, 3, 4 tries +3, -3, +6, -6 degrees, reaching 45 on either side at k = 29 and 30.
    // The first clear candidate becomes `at`, which ends the loop; if none is clear, `at` keeps
    // its first value.
    for (int k = 1; !clear(at) && k <= 30; ++k) {
        const float side = (k % 2 ? 1.0f : -1.0f) * kStep * static_cast<float>((k + 1) / 2);
        const Vector2 candidate = HudLayout::MarkerPoint(zones, degrees + side);
        if (clear(candidate)) at = candidate;
    }
    placed_.push_back(at);
    return at;
}

}  // namespace brim
