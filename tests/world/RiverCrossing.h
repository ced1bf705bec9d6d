#pragma once
// A way across one of the island's rivers for the player's car of the assembled game: the
// widest river of the tiles shown, a line over it with nothing standing on it (piers,
// stones, buildings), and where along that line the water begins and ends.
// Scenery shows only near the camera rig, so the car is first taken to the river and the
// scene run until what stands there has come in.
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/IslandData.h"

namespace brim::worldkit {

struct RiverCrossing {
    float x = 0.0f;        // the line runs north along this x
    float wetFrom = 0.0f;  // z where the first volume begins
    float wetTo = 0.0f;    // z where the last one ends

    // `run(seconds)` runs the scene's frames.
    static std::optional<RiverCrossing> Approach(const Scene& scene, PhysicsWorld& physics, GameObject& car,
                                                 const std::function<void(double)>& run) {
        std::vector<Span> rivers = Rivers(scene);
        if (rivers.empty()) return std::nullopt;
        const Span river = *std::max_element(rivers.begin(), rivers.end(), [](const Span& a, const Span& b) {
            return (a.xMax - a.xMin) * (a.zMax - a.zMin) < (b.xMax - b.xMin) * (b.zMax - b.zMin);
        });
        // Heading away from the water while the far checks of the scenery come round.
        Place(car, {(river.xMin + river.xMax) * 0.5f, 1.0f, river.zMin - 40.0f}, Quaternion::Euler(0, 180, 0));
        run(5.0);
        const float mid = (river.xMin + river.xMax) * 0.5f, room = (river.xMax - river.xMin) * 0.5f - 4.0f;
        for (float dx = 0.0f; dx < room; dx = dx > 0 ? -dx : -dx + 5.0f) {
            RiverCrossing c{mid + dx, river.zMin, river.zMax};
            if (!c.Clear(physics, river.zMin - 30.0f, river.zMax + 30.0f)) continue;
            // Rivers are several volumes side by side: the water runs as far as they touch.
            for (const Span& s : rivers)
                if (c.x >= s.xMin && c.x <= s.xMax && s.zMax >= c.wetFrom - 1 && s.zMin <= c.wetTo + 1) {
                    c.wetFrom = std::min(c.wetFrom, s.zMin);
                    c.wetTo = std::max(c.wetTo, s.zMax);
                }
            return c;
        }
        return std::nullopt;
    }

    // Sets the car down `back` units short of the water, heading north, at rest.
    void SetBefore(GameObject& car, float back) const { Place(car, {x, 1.0f, wetFrom - back}, Quaternion::identity()); }

private:
    struct Span {
        float xMin, xMax, zMin, zMax;
    };

    static void Place(GameObject& car, const Vector3& at, const Quaternion& heading) {
        car.transform().SetPosition(at);
        car.transform().SetRotation(heading);
        if (auto* body = car.GetComponent<Rigidbody>()) {
            body->SetVelocity(Vector3::zero());
            body->SetAngularVelocity(Vector3::zero());
        }
    }
    static void Collect(GameObject& obj, std::vector<GameObject*>& out) {
        out.push_back(&obj);
        for (const auto& c : obj.children()) Collect(*c, out);
    }
    // The rivers of the tiles shown now, each as the ground its volume covers.
    static std::vector<Span> Rivers(const Scene& scene) {
        std::vector<GameObject*> all;
        for (const auto& r : scene.roots()) Collect(*r, all);
        std::vector<Span> out;
        for (GameObject* o : all) {
            if (!o->activeInHierarchy() || !o->CompareTag("River")) continue;
            const auto* box = o->GetComponent<BoxCollider>();
            if (!box || !box->isTrigger) continue;
            const Vector3 c = o->transform().TransformPoint(box->center);
            const Vector3 half = Vector3::Scale(o->transform().lossyScale(), box->size) * 0.5f;
            out.push_back({c.x - half.x, c.x + half.x, c.z - half.z, c.z + half.z});
        }
        return out;
    }
    // Only ground under a car's width all along the line.
    bool Clear(PhysicsWorld& physics, float zFrom, float zTo) const {
        const int ground = IslandData().groundLayer;
        for (float z = zFrom; z <= zTo; z += 2.0f)
            for (float side : {-2.0f, 0.0f, 2.0f}) {
                auto hit = physics.Raycast({x + side, 30.0f, z}, Vector3::down(), 60.0f);
                if (!hit || hit->collider->gameObject().layer != ground) return false;
            }
        return true;
    }
};

}  // namespace brim::worldkit
