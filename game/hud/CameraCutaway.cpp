#include "game/hud/CameraCutaway.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/hud/GameCamera.h"

namespace brim {

void CameraCutaway::Show(GameObject& obj, bool shown) const {
    for (MeshRenderer* r : obj.GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(shown);
}

void CameraCutaway::FixedUpdate() {
    if (!player)
        if (const auto* rig = gameObject().GetComponent<GameCamera>()) player = rig->player.get();
    PhysicsWorld* physics = scene().Get<PhysicsWorld>();
    std::vector<Ref<GameObject>> inTheWay;
    if (physics && player && lens) {
        // From the lens toward the car, so that scenery the car stands inside is met too;
        // with an orthographic camera every ray runs along the view.
        const Vector3 view = lens->transform().forward();
        const Vector3 car = player->transform().position() + Vector3{0, StartHeight, 0};
        const float depth = Vector3::Dot(car - lens->transform().position(), view);
        // The ray through the car, starting level with the lens.
        Vector3 from = car - view * depth;
        float left = depth - Radius;
        while (static_cast<int>(inTheWay.size()) < MaxHidden && left > 0) {
            // Cars and pickups stay visible, and the cast looks past them as if they were not
            // there: nor do they cost it their parts.
            const auto hit = physics->SphereCastStill(from, Radius, view, left, sceneryLayers, true);
            if (!hit) break;
            GameObject* obj = &hit->collider->gameObject();
            if (std::find(inTheWay.begin(), inTheWay.end(), Ref<GameObject>(obj)) == inTheWay.end())
                inTheWay.emplace_back(obj);
            const float step = hit->distance + 0.5f;
            from = from + view * step;
            left -= step;
        }
    }
    for (const Ref<GameObject>& was : hidden_)
        if (was && std::find(inTheWay.begin(), inTheWay.end(), was) == inTheWay.end()) Show(*was, true);
    for (const Ref<GameObject>& now : inTheWay)
        if (std::find(hidden_.begin(), hidden_.end(), now) == hidden_.end()) Show(*now, false);
    hidden_ = std::move(inTheWay);
}

void CameraCutaway::OnDisable() {
    for (const Ref<GameObject>& was : hidden_)
        if (was) Show(*was, true);
    hidden_.clear();
}

}  // namespace brim
