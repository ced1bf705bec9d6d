#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace brim {

class Collider;
class Rigidbody;
class WheelCollider;
class PairFilter;
class TriggerTracker;

namespace detail {
class BoxFaces;
struct BodyRec;
struct ColliderRec;
struct ColliderShape;
}  // namespace detail

// The physics of one scene: a Bullet world stepped once per fixed step with the step length
// the scene gives. Create it after the Scene and destroy it first; it provides itself as the
// scene's PhysicsWorld service, and colliders, bodies and wheels join it as they are enabled.
class PhysicsWorld final : public SceneSystem {
public:
    static constexpr int kLayerCount = 32;
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    // Everything but layer 2, the layer that casts pass through.
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
    // Casts stop here: beyond the island, and long rays lose precision in Bullet.
    static constexpr float kMaxCastDistance = 5000.0f;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& scene() const { return *scene_; }
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);

    // The collision matrix: which layers meet. All pairs meet until told otherwise.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Layers that `layer` meets, as a mask.
    std::uint32_t LayerCollisionMask(int layer) const;

    // Casts see colliders where the last step left them (a Transform moved since counts from
    // the next step); colliders that joined or left since count at once.
    // First hit along the ray, or nothing. `direction` need not be unit length.
    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                      float maxDistance = kMaxCastDistance,
                                      std::uint32_t layerMask = kDefaultRaycastLayers,
                                      bool queryTriggers = false);
    // First hit of a sphere swept along the ray; colliders the sphere already overlaps at the
    // start are not reported. `distance` is how far the sphere's centre travelled.
    std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                         float maxDistance = kMaxCastDistance,
                                         std::uint32_t layerMask = kDefaultRaycastLayers,
                                         bool queryTriggers = false);
    // The same among the colliders that stand still, those of no body: scenery. Bodies and
    // what rides on them are passed through as if they were not there.
    std::optional<RaycastHit> SphereCastStill(const Vector3& origin, float radius, const Vector3& direction,
                                              float maxDistance, std::uint32_t layerMask, bool queryTriggers);

    // Works out now what bodies made from copies of `tree` need as they join (the faces of
    // its boxes), so that a copy entering play does not pay for it in its frame.
    void PrepareShapes(const GameObject& tree);
    // The same for a box collider of `size` that an object of `scale` will be given later.
    void PrepareBox(const Vector3& size, const Vector3& scale);
    // Sizes of box whose faces are worked out.
    std::size_t preparedBoxSizes() const;

    void FixedStep(float dt) override;

    // Applies pending joins, leaves and shape changes. Queries and body accessors call it.
    void Flush();

    btDiscreteDynamicsWorld& bulletWorld() { return *world_; }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class WheelCollider;
    friend class WheelSolver;
    friend class PairFilter;
    friend class FilterDispatcher;
    friend class TriggerTracker;
    friend class CastFilter;

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void Register(WheelCollider& w);
    void Unregister(WheelCollider& w);
    void MarkDirty(detail::BodyRec& body);
    void MarkDirty(detail::ColliderRec& rec);

    // Pairing rule shared by the broadphase and the narrowphase.
    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;
    bool LayersMeet(int a, int b) const { return (meets_[a & 31] >> (b & 31)) & 1u; }
    // The collider a Bullet hit stands for; `childIndex` picks a compound child.
    Collider* ResolveCollider(const btCollisionObject* obj, int childIndex) const;

    void BuildBody(detail::BodyRec& rec);
    void PlaceCollider(detail::ColliderRec& rec);
    void RemoveOwnObject(detail::ColliderRec& rec);
    void DetachFromOwner(detail::ColliderRec& rec);
    static bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b);
    detail::BodyRec* FindOwner(const GameObject& obj) const;
    void NoticeChanges();
    void SyncToBullet();
    void SyncFromBullet();
    void ApplyForces(float dt);
    void StopTunnelling();
    void MoveFreeBodies(float dt);

    Scene* scene_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, kLayerCount> meets_{};

    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<PairFilter> pairFilter_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<TriggerTracker> triggers_;
    std::unique_ptr<detail::BoxFaces> boxFaces_;

    std::uint32_t nextId_ = 1;
    // Ordered by id so that every pass runs in creation order, run after run.
    std::map<std::uint32_t, std::unique_ptr<detail::ColliderRec>> colliders_;
    // The same records in the same order, walked every step without chasing tree nodes.
    std::vector<detail::ColliderRec*> colliderOrder_;
    // Colliders with their own Bullet object whose Transform moved since their pose was given.
    std::vector<detail::ColliderRec*> moved_;
    std::map<std::uint32_t, std::unique_ptr<detail::BodyRec>> bodies_;
    // The bodies by the object they sit on, for colliders finding theirs.
    std::unordered_map<const GameObject*, std::vector<detail::BodyRec*>> bodyObjects_;
    std::vector<WheelCollider*> wheels_;
    std::vector<btCollisionObject*> nearbyScratch_;  // what a body's wheel rays may meet
    // Records that left but whose shapes a compound may still point at until the next Flush.
    std::vector<std::unique_ptr<detail::ColliderRec>> leftColliders_;
    std::vector<std::unique_ptr<detail::BodyRec>> leftBodies_;
    std::vector<std::unique_ptr<detail::ColliderShape>> oldShapes_;
    std::vector<std::unique_ptr<btCollisionShape>> oldBodyShapes_;
    bool dirty_ = false;
};

}  // namespace brim
