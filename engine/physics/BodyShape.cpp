#include "engine/physics/BodyShape.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/core/Transform.h"
#include "engine/physics/BoxFaces.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsRecords.h"

namespace brim::detail {

namespace {
// Against a triangle Bullet finds one contact a step for a plain convex shape, and a sliding
// body drops its older ones: a car sliding on its roof rested on a point or two and sank
// through the ground. With its faces known, a box is clipped against the triangle instead.
void GiveFaces(btCollisionShape* shape, BoxFaces& faces) {
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) faces.Give(*static_cast<btBoxShape*>(shape));
}
}  // namespace

BodyShape BodyShape::Assemble(const std::vector<ColliderRec*>& solids, const Vector3& pos, const Quaternion& rot,
                              const Vector3* centerOfMass, float mass, BoxFaces& faces) {
    struct Part {
        Vector3 pos;
        Quaternion rot;
        float volume;
    };
    const Quaternion inv = Quaternion::Inverse(rot);
    std::vector<Part> parts;
    float totalVolume = 0.0f;
    Vector3 centroid;
    for (ColliderRec* c : solids) {
        const Collider& col = *c->collider;
        const float vol = std::max(c->shape->volume, 1e-6f);
        parts.push_back({inv * (col.transform().TransformPoint(col.center) - pos),
                         (inv * col.transform().rotation()).normalized(), vol});
        totalVolume += vol;
        centroid += parts.back().pos * vol;
    }
    BodyShape out;
    out.centerOfMass = centerOfMass ? *centerOfMass : (parts.empty() ? Vector3::zero() : centroid / totalVolume);
    const bool single = parts.size() == 1 && (parts[0].pos - out.centerOfMass).sqrMagnitude() < 1e-12f &&
                        std::fabs(std::fabs(parts[0].rot.w) - 1.0f) < 1e-6f;
    if (single) {
        // One centred shape goes in as it is: Bullet sweeps only convex bodies against tunnelling.
        out.shape = solids[0]->shape->shape.get();
        GiveFaces(out.shape, faces);
        solids[0]->childIndex = 0;
        out.shape->calculateLocalInertia(mass, out.inertia);
        return out;
    }
    if (parts.empty()) {
        // Only triggers: the body still moves, but its stand-in shape touches nothing.
        out.owned = std::make_unique<btSphereShape>(0.05f);
        out.shape = out.owned.get();
        out.inertia = btVector3(1, 1, 1) * (0.1f * mass);
        return out;
    }
    auto compound = std::make_unique<btCompoundShape>(solids.size() > 8);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        btCollisionShape* child = solids[i]->shape->shape.get();
        GiveFaces(child, faces);
        const Vector3 d = part.pos - out.centerOfMass;
        compound->addChildShape(bt::Pose(d, part.rot), child);
        solids[i]->childIndex = static_cast<int>(i);
        // Each part's own inertia plus its offset from the centre of mass.
        const float m = mass * part.volume / totalVolume;
        btVector3 local;
        child->calculateLocalInertia(m, local);
        out.inertia += local + btVector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y) * m;
    }
    out.owned = std::move(compound);
    out.shape = out.owned.get();
    return out;
}

}  // namespace brim::detail
