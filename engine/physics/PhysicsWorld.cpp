/*
 * Joins a scene's colliders, rigid bodies and wheels to a Bullet world and steps it. Registering a
 * component makes a record or link and marks it dirty; Flush later turns dirty records into Bullet
 * objects, colliders first, then bodies, then wheels. FixedStep compares components with their
 * records, flushes, copies poses to Bullet, runs wheels, forces and drag, steps, and copies the
 * results back before trigger events go out. Solid colliders with an owning body become parts of
 * its shape, while the rest get a collision object of their own. Bullet's user pointers lead back
 * to the records, and the user index tells which kind.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BodyShape.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxFaces.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CastCallbacks.h"
#include "engine/physics/CastFilter.h"
#include "engine/physics/FilterDispatcher.h"
#include "engine/physics/GroundContact.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StillSolidSweep.h"
#include "engine/physics/TriggerTracker.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelSolver.h"

namespace brim {

using detail::BodyRec;
using detail::ColliderRec;

namespace {
// Given to bodies and to colliders' own objects alike. Bullet multiplies the two frictions of a
// contact by default, so two such surfaces meet at 0.36.
constexpr float kFriction = 0.6f;

// Bullet refreshes the bounds of every awake object each step, static ones included: with
// a thousand props that is most of a step. SyncToBullet refreshes a static one when it
// moves, so here only what moves by itself is left.
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!o->isStaticObject() && o->isActive()) updateSingleAabb(o);
        }
    }

protected:
    // A body's spin limit holds before Bullet moves it, not only after: a heavy car pressing
    // a light one into the ground can leave the light one spinning at hundreds of radians a
    // second for one step, which turns it over through the ground before the limit applies.
    void integrateTransforms(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getUserIndex() != detail::kBodyProxy || !body->getUserPointer()) continue;
            const auto* rec = static_cast<const BodyRec*>(body->getUserPointer());
            if (!rec->rb || rec->kinematic) continue;
            // A negative limit counts as zero, which stops the spin altogether.
            const btScalar limit = std::max(rec->rb->maxAngularVelocity, 0.0f);
            const btVector3 w = body->getAngularVelocity();
            // Keeps the axis and shortens the vector: a spin of 14 under a limit of 7 is
            // multiplied by 0.5. The strict comparison means a body at rest under a zero limit
            // does not reach the division.
            if (w.length2() > limit * limit) body->setAngularVelocity(w * (limit / w.length()));
        }
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    }
};

// Visits a parent before its children. The child count is read again on each turn, so a list that
// grows during the walk is still followed to its end.
void Walk(GameObject& obj, const std::function<void(GameObject&)>& fn) {
    fn(obj);
    for (std::size_t i = 0; i < obj.children().size(); ++i) Walk(*obj.children()[i], fn);
}

// World pose of a collider's shape.
btTransform ColliderPose(const Collider& c, Vector3& pos, Quaternion& rot) {
    // The collider's centre goes through the whole transform, scale included, but the pose itself
    // has no scale: that is built into the shape. The position and rotation are also handed back
    // so that SyncToBullet can compare them with the last ones given.
    pos = c.transform().TransformPoint(c.center);
    rot = c.transform().rotation();
    return bt::Pose(pos, rot);
}
}  // namespace

// Bullet's world is built on raw pointers to the configuration, dispatcher, broadphase and solver,
// so these are made first and must outlive it. The pair filter is in place before the first object
// enters the broadphase.
PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene) {
    meets_.fill(kAllLayers);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<FilterDispatcher>(config_.get(), *this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    pairFilter_ = std::make_unique<PairFilter>(*this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(bt::ToBt(gravity_));
    // Static objects get their bounds refreshed only when they move.
    world_->setForceUpdateAllAabbs(false);
    triggers_ = std::make_unique<TriggerTracker>(*this);
    boxFaces_ = std::make_unique<detail::BoxFaces>();
    // These hooks are globals of Bullet, shared by all worlds in the process. ChildPairAllowed is
    // therefore static and finds its world through the collider's link.
    gCompoundChildShapePairCallback = &PhysicsWorld::ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &PhysicsWorld::ChildPairAllowed;
    gContactAddedCallback = &detail::GroundContactAdded;
    // Boxes on bodies carry their faces (BodyShape), so a box meets ground triangles face to
    // face with a full patch of contacts rather than one point a step.
    world_->getDispatchInfo().m_enableSatConvex = true;
    scene.AddSystem(*this);
    scene.Provide<PhysicsWorld>(this);
    // Whatever was enabled before the world existed joins now.
    for (std::size_t i = 0; i < scene.roots().size(); ++i)
        Walk(*scene.roots()[i], [&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (const auto& c : o.components()) {
                if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
                // The order in which components are met does not matter here, since owners are
                // looked up later, in Flush.
                if (auto* col = dynamic_cast<Collider*>(c.get())) Register(*col);
                else if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) Register(*rb);
                else if (auto* w = dynamic_cast<WheelCollider*>(c.get())) Register(*w);
            }
        });
}

// Clears the links first-hand, so a component that outlives the world no longer points at it and a
// later Unregister returns at once. Objects leave Bullet's world here, before their records are
// freed.
PhysicsWorld::~PhysicsWorld() {
    for (auto& [id, rec] : colliders_) {
        rec->collider->link_ = {};
        if (rec->object) world_->removeCollisionObject(rec->object.get());
    }
    for (auto& [id, rec] : bodies_) {
        rec->rb->link_ = {};
        if (rec->body && rec->inWorld) world_->removeRigidBody(rec->body.get());
    }
    for (WheelCollider* w : wheels_) w->link_ = {};
    scene_->RemoveSystem(*this);
    // Another world may have been provided to the scene since; that one is left in place.
    if (scene_->Get<PhysicsWorld>() == this) scene_->Provide<PhysicsWorld>(nullptr);
}

void PhysicsWorld::PrepareShapes(const GameObject& tree) {
    for (const auto& c : tree.components()) {
        const auto* box = ComponentAs<BoxCollider>(c.get());
        // A trigger does not become part of a body's shape, so it needs no faces.
        if (!box || !c->IsAlive() || box->isTrigger) continue;
        PrepareBox(box->size, box->transform().lossyScale());
    }
    for (const auto& child : tree.children()) PrepareShapes(*child);
}

// The shape built here is dropped on return. The call is made for what Give leaves in boxFaces_,
// the same object that BuildBody passes to BodyShape::Assemble.
void PhysicsWorld::PrepareBox(const Vector3& size, const Vector3& scale) {
    // The shape the collider will have, from the same size and scale.
    const std::unique_ptr<detail::ColliderShape> shape = BoxCollider::BuildBox(size, scale);
    // The type is checked before the cast, because BuildBox returns a general collider shape and
    // may return none.
    if (shape && shape->shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
        boxFaces_->Give(*static_cast<btBoxShape*>(shape->shape.get()));
}

std::size_t PhysicsWorld::preparedBoxSizes() const { return boxFaces_->sizes(); }

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(bt::ToBt(g));
    // Bodies without solids are not held by Bullet's world, so its own setGravity does not reach
    // them; this loop does.
    for (auto& [id, rec] : bodies_)
        if (rec->body && rec->gravity && !rec->kinematic) rec->body->setGravity(bt::ToBt(g));
}

// ---------------------------------------------------------------- layers

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Layers wrap into the 32 bits of a mask: layer 33 is treated as layer 1.
    a &= 31;
    b &= 31;
    if (ignore) {
        // Both rows change together, because ShouldPair looks at one direction only. Ignoring
        // layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
        meets_[a] &= ~(1u << b);
        meets_[b] &= ~(1u << a);
    } else {
        meets_[a] |= 1u << b;
        meets_[b] |= 1u << a;
    }
    // Pairs the old matrix turned away are found only by entering the broadphase again.
    for (auto& [id, rec] : colliders_) MarkDirty(*rec);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !LayersMeet(a, b); }

std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const { return meets_[layer & 31]; }

// Judges two parts of compound shapes by their own layers. ShouldPair lets whole bodies through on
// their combined layers, so a body with parts on several layers needs this second, finer test.
bool PhysicsWorld::ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ra = static_cast<const ColliderRec*>(a->getUserPointer());
    const auto* rb = static_cast<const ColliderRec*>(b->getUserPointer());
    // Shapes that carry no collider record are not subject to layers and may meet.
    if (!ra || !rb || !ra->collider->link_.world) return true;
    return ra->collider->link_.world->LayersMeet(ra->collider->gameObject().layer, rb->collider->gameObject().layer);
}

// Decides whether two Bullet objects may form a pair at all. The broadphase asks through
// PairFilter as objects start to overlap, so a change in what this reads takes effect once the
// object enters the broadphase again, which is why such changes mark records dirty.
bool PhysicsWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    struct Side {
        const ColliderRec* col = nullptr;
        const BodyRec* body = nullptr;
        std::uint32_t bits = 0, meets = 0;
        bool trigger = false, dynamic = false;
    };
    // Brings both kinds of record to one form. A body offers the layers of all its solids
    // together, a collider with its own object just its own. False means that the object takes
    // part in nothing.
    auto side = [&](const btCollisionObject* o, Side& s) {
        if (!o->getUserPointer()) return false;
        if (o->getUserIndex() == detail::kBodyProxy) {
            s.body = static_cast<const BodyRec*>(o->getUserPointer());
            if (!s.body->hasSolids) return false;
            s.bits = s.body->layerBits;
            s.meets = s.body->meetBits;
            s.dynamic = !s.body->kinematic;
            return true;
        }
        s.col = static_cast<const ColliderRec*>(o->getUserPointer());
        s.body = s.col->owner;
        s.trigger = s.col->trigger;
        int layer = s.col->collider->gameObject().layer & 31;
        s.bits = 1u << layer;
        s.meets = meets_[layer];
        return true;
    };
    Side sa, sb;
    if (!side(a, sa) || !side(b, sb)) return false;
    // Parts of one body do not meet each other, and neither does a trigger with the body that
    // carries it.
    if (sa.body && sa.body == sb.body) return false;
    // Two objects without a body, such as a lone trigger inside a wall, give nothing to report.
    if (!sa.body && !sb.body) return false;
    // Solid pairs need something that moves by itself; triggers need a body on either side.
    if (!sa.trigger && !sb.trigger && !sa.dynamic && !sb.dynamic) return false;
    // One shared bit is enough. A body with solids on layers 2 and 4 has bits 4 + 16 = 20; against
    // a mask of 16 the result is 16, so the pair is kept for the sake of layer 4.
    return (sa.bits & sb.meets) != 0;
}

// Finds the collider behind a Bullet object. For a body the child index is a position in solids,
// which works because BuildBody sorts that list before the shape is assembled from it.
Collider* PhysicsWorld::ResolveCollider(const btCollisionObject* obj, int childIndex) const {
    if (!obj->getUserPointer()) return nullptr;
    if (obj->getUserIndex() == detail::kColliderProxy) return static_cast<const ColliderRec*>(obj->getUserPointer())->collider;
    const auto* body = static_cast<const BodyRec*>(obj->getUserPointer());
    // With a single solid the answer is clear whatever the index says.
    if (body->solids.size() == 1) return body->solids.front()->collider;
    if (childIndex >= 0 && childIndex < static_cast<int>(body->solids.size()))
        return body->solids[static_cast<std::size_t>(childIndex)]->collider;
    return nullptr;
}

// ---------------------------------------------------------------- joining and leaving

void PhysicsWorld::Register(Collider& c) {
    // Registering twice, or while linked to another world, changes nothing.
    if (c.link_.world) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    rec->id = nextId_++;
    // The record lives on the heap behind a unique_ptr, so this pointer stays good when the map
    // moves its entries.
    c.link_ = {this, rec.get()};
    colliderOrder_.push_back(rec.get());  // ids only grow
    colliders_[rec->id] = std::move(rec);
    dirty_ = true;
}

// Takes the collider out of the world at once but keeps its record until the next Flush. The
// body's compound may still point at the shape, and it is rebuilt only there.
void PhysicsWorld::Unregister(Collider& c) {
    ColliderRec* rec = c.link_.rec;
    if (!rec || c.link_.world != this) return;
    // Exits go out while the collider can still be asked about its object and tag.
    triggers_->Forget(*rec);
    // A wheel's last hit must not point at a collider that is gone.
    for (WheelCollider* w : wheels_)
        if (w->hit_.collider == &c) {
            w->grounded_ = false;
            w->hit_ = WheelHit{};
        }
    c.link_ = {};
    RemoveOwnObject(*rec);
    DetachFromOwner(*rec);
    // The list is sorted by id, so the record is found by binary search, and erasing it keeps the
    // order.
    auto at = std::lower_bound(colliderOrder_.begin(), colliderOrder_.end(), rec->id,
                               [](const ColliderRec* r, std::uint32_t id) { return r->id < id; });
    if (at != colliderOrder_.end() && *at == rec) colliderOrder_.erase(at);
    auto it = colliders_.find(rec->id);
    leftColliders_.push_back(std::move(it->second));
    colliders_.erase(it);
    dirty_ = true;
}

// No Bullet body is made yet. The record starts dirty and not homed, so the next Flush offers it
// the colliders below it and builds it.
void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.link_.world) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &rb;
    rec->id = nextId_++;
    rb.link_ = {this, rec.get()};
    bodyObjects_[&rb.gameObject()].push_back(rec.get());
    bodies_[rec->id] = std::move(rec);
    dirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    BodyRec* rec = rb.link_.rec;
    if (!rec || rb.link_.world != this) return;
    rb.link_ = {};
    if (auto it = bodyObjects_.find(&rb.gameObject()); it != bodyObjects_.end()) {
        std::erase(it->second, rec);
        if (it->second.empty()) bodyObjects_.erase(it);
    }
    // Speed and pending forces do not carry over to a later registration.
    rb.velocity_ = rb.angularVelocity_ = rb.force_ = rb.torque_ = Vector3::zero();
    if (rec->body && rec->inWorld) world_->removeRigidBody(rec->body.get());
    // The colliders stay registered without an owner. Being dirty, they are placed again by Flush,
    // under a body further up if there is one, or as objects of their own.
    for (ColliderRec* c : rec->solids) {
        c->owner = nullptr;
        MarkDirty(*c);
    }
    for (ColliderRec* c : rec->triggers) {
        c->owner = nullptr;
        MarkDirty(*c);
    }
    for (WheelCollider* w : rec->wheels) {
        w->link_.owner = nullptr;
        w->link_.dirty = true;
    }
    auto it = bodies_.find(rec->id);
    leftBodies_.push_back(std::move(it->second));
    bodies_.erase(it);
    dirty_ = true;
}

void PhysicsWorld::Register(WheelCollider& w) {
    if (w.link_.world) return;
    // Starts with no owner and marked dirty, so the next Flush looks for the body it belongs to.
    w.link_ = {this, nullptr, true};
    wheels_.push_back(&w);
    dirty_ = true;
}

// A wheel has no collision object or shape here, so it can leave at once, with nothing to hold
// back until Flush.
void PhysicsWorld::Unregister(WheelCollider& w) {
    if (w.link_.world != this) return;
    if (BodyRec* owner = w.link_.owner) std::erase(owner->wheels, &w);
    std::erase(wheels_, &w);
    w.link_ = {};
    w.grounded_ = false;
}

void PhysicsWorld::MarkDirty(BodyRec& body) {
    body.dirty = true;
    dirty_ = true;
}

// Sets the record's flag and the world's flag together. Flush returns early on the world's flag,
// so a record marked without it would wait unnoticed.
void PhysicsWorld::MarkDirty(ColliderRec& rec) {
    rec.dirty = true;
    dirty_ = true;
}

// Returns the nearest registered body on the object itself or above it, or null when there is
// none.
BodyRec* PhysicsWorld::FindOwner(const GameObject& obj) const {
    // Looked up by object rather than by casting every component on the way up: a tile
    // coming into view places hundreds of colliders in one step.
    for (const GameObject* o = &obj; o; o = o->parent()) {
        auto it = bodyObjects_.find(o);
        if (it == bodyObjects_.end()) continue;
        if (it->second.size() == 1) return it->second.front();
        // Several bodies on one object: the first among its components.
        for (const auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->link_.world == this) return rb->link_.rec;
    }
    return nullptr;
}

// Bullet's world keeps a raw pointer to the object, so it is taken out before it is freed.
void PhysicsWorld::RemoveOwnObject(ColliderRec& rec) {
    if (!rec.object) return;
    world_->removeCollisionObject(rec.object.get());
    rec.object.reset();
}

// The collider stands in just one of the two lists, and erasing from both saves asking which. The
// owner is marked for rebuilding because its shape may still contain this collider.
void PhysicsWorld::DetachFromOwner(ColliderRec& rec) {
    if (!rec.owner) return;
    std::erase(rec.owner->solids, &rec);
    std::erase(rec.owner->triggers, &rec);
    MarkDirty(*rec.owner);
    rec.owner = nullptr;
    rec.childIndex = -1;
}

// ---------------------------------------------------------------- building

void PhysicsWorld::Flush() {
    if (!dirty_) return;
    // Cleared here and again at the end, because placing and marking below set it anew for work
    // that this same call finishes.
    dirty_ = false;
    for (auto& [id, body] : bodies_) {
        if (body->homed) continue;
        // Done once for each body. From then on a collider finds its owner by itself when it is
        // placed.
        body->homed = true;
        // A new body takes over the colliders below it.
        for (Collider* c : body->rb->gameObject().GetComponentsInChildren<Collider>())
            if (c->link_.world == this) MarkDirty(*c->link_.rec);
        // The new body may be nearer to a wheel than the owner it has now, so all wheels look
        // again.
        for (WheelCollider* w : wheels_) w->link_.dirty = true;
    }
    // Rising ids give the same order of placement whatever order the records became dirty in.
    for (ColliderRec* rec : colliderOrder_)
        if (rec->dirty) PlaceCollider(*rec);
    for (auto& [id, body] : bodies_)
        if (body->dirty) BuildBody(*body);
    for (WheelCollider* w : wheels_) {
        if (!w->link_.dirty) continue;
        w->link_.dirty = false;
        if (w->link_.owner) std::erase(w->link_.owner->wheels, w);
        w->link_.owner = FindOwner(w->gameObject());
        if (w->link_.owner) w->link_.owner->wheels.push_back(w);
    }
    // Now no compound points at the shapes of colliders that left.
    leftColliders_.clear();
    leftBodies_.clear();
    oldShapes_.clear();
    oldBodyShapes_.clear();
    dirty_ = false;
}

// Rebuilds a collider from nothing: it leaves its owner and Bullet, notes the values NoticeChanges
// will compare, and then joins a body as a solid or gets an object of its own.
void PhysicsWorld::PlaceCollider(ColliderRec& rec) {
    Collider& c = *rec.collider;
    rec.dirty = false;
    // A concave mesh gets no owner, so even below a body it stands as a separate static object.
    BodyRec* owner = c.concave() ? nullptr : FindOwner(c.gameObject());
    DetachFromOwner(rec);
    RemoveOwnObject(rec);
    // Kept until the end of Flush, because a compound that is not yet rebuilt can still point at
    // it.
    if (rec.shape) oldShapes_.push_back(std::move(rec.shape));
    rec.key = c.shapeKey();
    rec.center = c.center;
    rec.trigger = c.isTrigger;
    rec.scale = c.transform().lossyScale();
    rec.parent = c.gameObject().parent();
    rec.layer = c.gameObject().layer;
    rec.checkStamp = c.transform().changeStamp();
    rec.shape = c.BuildShape(rec.scale);
    // Leaves the record with neither shape nor object. It stays registered, and a changed shape
    // key makes NoticeChanges try again.
    if (!rec.shape) return;
    // ChildPairAllowed gets from a bare shape to its collider by this pointer.
    rec.shape->shape->setUserPointer(&rec);
    rec.owner = owner;
    // A solid on a body has no object of its own; it takes part in collisions through the body's
    // shape.
    if (owner && !rec.trigger) {
        owner->solids.push_back(&rec);
        MarkDirty(*owner);
        return;
    }
    if (owner) owner->triggers.push_back(&rec);
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.shape->shape.get());
    rec.object->setUserPointer(&rec);
    rec.object->setUserIndex(detail::kColliderProxy);
    rec.object->setFriction(kFriction);
    int flags = rec.object->getCollisionFlags();
    // Overlaps are still found, but nothing is pushed apart.
    if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (rec.shape->solidBelow) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // A collider with an owner reaches this point only as a trigger. It is kinematic because it is
    // carried along with the body; without an owner the object is static.
    flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    rec.object->setCollisionFlags(flags);
    if (owner || rec.trigger) rec.object->setActivationState(DISABLE_DEACTIVATION);
    rec.object->setWorldTransform(ColliderPose(c, rec.posePosition, rec.poseRotation));
    rec.poseStamp = c.transform().changeStamp();
    // Bullet's own groups and masks let everything through here, as the rules for pairs are in
    // ShouldPair.
    world_->addCollisionObject(rec.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // With the contact margin a step adds, which static objects get only here.
    world_->updateSingleAabb(rec.object.get());
}

// Builds or rebuilds the Bullet body from its solids and the Rigidbody's settings, keeping its
// motion. The body is out of Bullet's world while shape, mass and flags change, and goes back in
// with the new ones.
void PhysicsWorld::BuildBody(BodyRec& rec) {
    rec.dirty = false;
    Rigidbody& rb = *rec.rb;
    const Transform& t = rb.transform();
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    // A first build takes the speed set on the component before it had a body; a rebuild takes
    // what Bullet holds now.
    btVector3 v = bt::ToBt(rb.velocity_), w = bt::ToBt(rb.angularVelocity_);
    if (rec.body) {
        v = rec.body->getLinearVelocity();
        w = rec.body->getAngularVelocity();
        if (rec.inWorld) world_->removeRigidBody(rec.body.get());
    }
    rb.velocity_ = rb.angularVelocity_ = Vector3::zero();

    // Solids are appended in the order they were placed, which changes as single ones are placed
    // again. Sorting by id makes the child order steady.
    std::sort(rec.solids.begin(), rec.solids.end(), [](auto* a, auto* b) { return a->id < b->id; });
    rec.hasSolids = !rec.solids.empty();
    rec.mass = rb.mass;
    rec.kinematic = rb.isKinematic;
    // Bullet reads a mass of zero as immovable, so a dynamic body keeps at least this much.
    const float mass = std::max(rb.mass, 1e-4f);
    // A null centre of mass leaves the choice to the assembly, which returns the one it used.
    detail::BodyShape assembled = detail::BodyShape::Assemble(
        rec.solids, pos, rot, rb.centerOfMassSet_ ? &rb.localCenterOfMass_ : nullptr, mass, *boxFaces_);
    rec.com = assembled.centerOfMass;
    btVector3 inertia = rec.kinematic ? btVector3(0, 0, 0) : assembled.inertia;
    const btScalar bulletMass = rec.kinematic ? 0.0f : mass;
    btCollisionShape* bodyShape = assembled.shape;
    if (!rec.body) {
        btRigidBody::btRigidBodyConstructionInfo info(bulletMass, nullptr, bodyShape, inertia);
        info.m_friction = kFriction;
        rec.body = std::make_unique<btRigidBody>(info);
    } else {
        rec.body->setCollisionShape(bodyShape);
        rec.body->setMassProps(bulletMass, inertia);
        rec.body->updateInertiaTensor();
    }
    // The previous shape is put aside after the body has been given the new one, and freed at the
    // end of Flush.
    if (rec.bodyShape) oldBodyShapes_.push_back(std::move(rec.bodyShape));
    rec.bodyShape = std::move(assembled.owned);

    btRigidBody& body = *rec.body;
    // A mass of zero makes Bullet flag the body as static. That flag is cleared so that a
    // kinematic body is kinematic alone, and one turned dynamic again loses both.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rec.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setUserPointer(&rec);
    body.setUserIndex(detail::kBodyProxy);
    // Drag is applied in ApplyForces, so Bullet's damping is off and speed is not reduced twice.
    body.setDamping(0.0f, 0.0f);
    body.setActivationState(DISABLE_DEACTIVATION);
    // Bullet places a body by its centre of mass, the Transform by its origin. With the origin at
    // (10, 0, 0), no rotation and a centre of (0, 0.5, 0), Bullet gets (10, 0.5, 0);
    // SyncFromBullet takes the offset off again.
    const btTransform xf = bt::Pose(pos + rot * rec.com, rot);
    body.setWorldTransform(xf);
    body.setInterpolationWorldTransform(xf);
    if (rec.hasSolids) {
        // Sweep fast bodies so they cannot skip through thin walls in one step.
        btVector3 lo, hi;
        bodyShape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = hi - lo;
        // The thinnest side sets the sweep. A body 2 by 1.5 by 4 is swept once it moves more than
        // 0.75 in a step, with a sphere of radius 0.6; the floor of 0.01 keeps a flat shape from
        // giving zero, which would turn the sweep off.
        float smallest = std::max(std::min({ext.x(), ext.y(), ext.z()}), 0.01f);
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.4f);
    }
    // A body without solids touches nothing, so it stays out of Bullet's broadphase and the
    // world moves it itself (a bullet carrying only its trigger).
    rec.inWorld = rec.hasSolids;
    if (rec.inWorld) world_->addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    rec.gravity = rb.useGravity;
    // Comes after addRigidBody, which gives a dynamic body the world's gravity and would undo a
    // body's choice to have none.
    body.setGravity(rec.gravity && !rec.kinematic ? bt::ToBt(gravity_) : btVector3(0, 0, 0));
    body.setLinearVelocity(rec.kinematic ? btVector3(0, 0, 0) : v);
    body.setAngularVelocity(rec.kinematic ? btVector3(0, 0, 0) : w);
    // The pose just given to Bullet counts as seen, so SyncToBullet does not take it for a move by
    // game code.
    rec.lastPosition = pos;
    rec.lastRotation = rot;
    rec.layerBits = rec.meetBits = 0;
    for (ColliderRec* c : rec.solids) {
        int layer = c->collider->gameObject().layer & 31;
        rec.layerBits |= 1u << layer;
        rec.meetBits |= meets_[layer];
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::NoticeChanges() {
    moved_.clear();
    for (ColliderRec* rec : colliderOrder_) {
        // It will be placed again anyway, and that reads all these values afresh.
        if (rec->dirty) continue;
        const Collider& c = *rec->collider;
        // A new layer re-enters the broadphase, which pairs objects only as they start to overlap.
        if (c.gameObject().layer != rec->layer || c.isTrigger != rec->trigger || !(c.center == rec->center) ||
            c.shapeKey() != rec->key) {
            MarkDirty(*rec);
            continue;
        }
        // Riders of a body may be moved with it before the step; the rest only by game code.
        const std::uint64_t stamp = c.transform().changeStamp();
        if (rec->object && (rec->owner || stamp != rec->poseStamp)) moved_.push_back(rec);
        // Scale and parents change only with the stamp.
        if (stamp == rec->checkStamp) continue;
        // Noted before the checks below, so a collider that has not moved skips them on later
        // steps.
        rec->checkStamp = stamp;
        if (c.gameObject().parent() != rec->parent || !(c.transform().lossyScale() == rec->scale)) {
            MarkDirty(*rec);
            continue;
        }
        if (rec->owner) {
            // Still below its body? A core taken off a wrecked car is not.
            const GameObject* bodyObject = &rec->owner->rb->gameObject();
            const GameObject* o = &c.gameObject();
            while (o && o != bodyObject) o = o->parent();
            if (!o) MarkDirty(*rec);
        }
    }
    for (auto& [id, rec] : bodies_) {
        const Rigidbody& rb = *rec->rb;
        // Both values are built into the Bullet body, so a change needs BuildBody. Gravity does
        // not, and SyncToBullet handles it.
        if (rb.mass != rec->mass || rb.isKinematic != rec->kinematic) MarkDirty(*rec);
        std::uint32_t bits = 0, meets = 0;
        for (ColliderRec* c : rec->solids) {
            int layer = c->collider->gameObject().layer & 31;
            bits |= 1u << layer;
            meets |= meets_[layer];
        }
        if (bits != rec->layerBits || meets != rec->meetBits) MarkDirty(*rec);
    }
}

// Copies the poses that game code set to Bullet. Bodies go first, because writing a body's
// Transform also moves the triggers below it, which the second loop then picks up.
void PhysicsWorld::SyncToBullet() {
    for (auto& [id, rec] : bodies_) {
        if (!rec->body) continue;
        Rigidbody& rb = *rec->rb;
        Transform& t = rb.transform();
        btRigidBody& body = *rec->body;
        // Requested moves are written to the Transform first, so from here on they take the same
        // path as a direct edit.
        if (rec->moveToPosition) t.SetPosition(rec->targetPosition);
        if (rec->moveToRotation) t.SetRotation(rec->targetRotation);
        rec->moveToPosition = rec->moveToRotation = false;
        const Vector3 pos = t.position();
        const Quaternion rot = t.rotation();
        if (rec->kinematic) {
            // Bullet derives the kinematic velocity from the pose change over the step.
            body.setWorldTransform(bt::Pose(pos + rot * rec->com, rot));
        } else if (!(pos == rec->lastPosition) || !(rot == rec->lastRotation)) {
            const btTransform xf = bt::Pose(pos + rot * rec->com, rot);
            body.setWorldTransform(xf);
            // Moving the interpolation pose too makes this a jump: the distance is not taken for
            // motion.
            body.setInterpolationWorldTransform(xf);
        }
        rec->lastPosition = pos;
        rec->lastRotation = rot;
        if (rb.useGravity != rec->gravity) {
            rec->gravity = rb.useGravity;
            body.setGravity(rec->gravity && !rec->kinematic ? bt::ToBt(gravity_) : btVector3(0, 0, 0));
        }
    }
    for (ColliderRec* rec : moved_) {
        // A record can be listed in moved_ and then be marked dirty in the same pass. Flush may
        // since have left it without an object.
        if (!rec->object) continue;
        const std::uint64_t stamp = rec->collider->transform().changeStamp();
        // Records with an owner are listed whether they moved or not, so the stamp is checked
        // again here, after the bodies have been moved.
        if (stamp == rec->poseStamp) continue;
        rec->poseStamp = stamp;
        Vector3 p;
        Quaternion q;
        btTransform xf = ColliderPose(*rec->collider, p, q);
        // The stamp tells of some change, not of a different pose; an equal pose saves the update
        // of the bounds.
        if (p == rec->posePosition && q == rec->poseRotation) continue;
        rec->posePosition = p;
        rec->poseRotation = q;
        rec->object->setWorldTransform(xf);
        world_->updateSingleAabb(rec->object.get());
    }
}

// Hands the gathered forces to Bullet and applies drag to the speed the body has before this
// step's forces act.
void PhysicsWorld::ApplyForces(float dt) {
    for (auto& [id, rec] : bodies_) {
        Rigidbody& rb = *rec->rb;
        if (rec->body && !rec->kinematic) {
            btRigidBody& body = *rec->body;
            body.applyCentralForce(bt::ToBt(rb.force_));
            body.applyTorque(bt::ToBt(rb.torque_));
            // With a step of 0.02 and a drag of 0.5 the speed is multiplied by 0.99. The floor at
            // zero makes a very large drag stop the body, where a negative factor would send it
            // backwards.
            const float lin = std::max(0.0f, 1.0f - dt * rb.drag);
            const float ang = std::max(0.0f, 1.0f - dt * rb.angularDrag);
            if (lin != 1.0f) body.setLinearVelocity(body.getLinearVelocity() * lin);
            if (ang != 1.0f) body.setAngularVelocity(body.getAngularVelocity() * ang);
        }
        // Cleared for kinematic bodies as well, so forces do not pile up and act at once when the
        // body turns dynamic.
        rb.force_ = rb.torque_ = Vector3::zero();
    }
}

// Copies the results of the step to the Transforms. Kinematic bodies are skipped, as their
// Transform leads and Bullet follows.
void PhysicsWorld::SyncFromBullet() {
    for (auto& [id, rec] : bodies_) {
        if (!rec->body || rec->kinematic) continue;
        Rigidbody& rb = *rec->rb;
        btRigidBody& body = *rec->body;
        btVector3 w = body.getAngularVelocity();
        const float limit = std::max(rb.maxAngularVelocity, 0.0f);
        // Bodies kept out of Bullet's world do not pass through StepWorld::integrateTransforms, so
        // this is where their limit holds.
        if (w.length2() > limit * limit) body.setAngularVelocity(w * (limit / w.length()));
        const btTransform& xf = body.getWorldTransform();
        const Quaternion rot = bt::FromBt(xf.getRotation()).normalized();
        const Vector3 pos = bt::FromBt(xf.getOrigin()) - rot * rec->com;
        Transform& t = rb.transform();
        t.SetPositionAndRotation(pos, rot);
        // Reads back what the Transform returns rather than keeping the values just set. Setting a
        // world pose below a parent can round it, and the exact comparison in SyncToBullet would
        // take that for a move.
        rec->lastPosition = t.position();
        rec->lastRotation = t.rotation();
    }
}

// Runs after the step and before SyncFromBullet, so a corrected pose is the one the Transform
// receives.
void PhysicsWorld::StopTunnelling() {
    // Bullet sweeps only convex bodies; compounds (cars) are swept here.
    for (auto& [id, rec] : bodies_)
        if (rec->body && !rec->kinematic && rec->hasSolids && !rec->body->getCollisionShape()->isConvex())
            detail::KeepOutOfStillSolids(*world_, *rec);
}

void PhysicsWorld::MoveFreeBodies(float dt) {
    // The same semi-implicit Euler step Bullet takes for the bodies it holds.
    for (auto& [id, rec] : bodies_) {
        if (!rec->body || rec->inWorld || rec->kinematic) continue;
        btRigidBody& body = *rec->body;
        // Gravity is added as a force, turned into speed, and the new speed then moves the body.
        // From rest, with gravity -10 and a step of 0.02, the speed becomes -0.2 and the body
        // moves -0.004.
        body.applyGravity();
        body.integrateVelocities(dt);
        btTransform next;
        body.predictIntegratedTransform(dt, next);
        body.proceedToTransform(next);
        // Bullet clears forces just for the bodies it holds; without this they would add up from
        // step to step.
        body.clearForces();
    }
}

// Runs one step, in an order that matters: changes are noticed before Flush applies them, and
// Flush comes before the poses are copied so that new objects exist. Wheels then work on current
// poses, and trigger events go out when the Transforms already hold the result.
void PhysicsWorld::FixedStep(float dt) {
    // Written this way round so that a step that is not a number is turned away along with zero
    // and negative ones.
    if (!(dt > 0.0f)) return;
    NoticeChanges();
    Flush();
    SyncToBullet();
    for (auto& [id, rec] : bodies_)
        if (!rec->wheels.empty() && rec->body) WheelSolver::Step(*this, *rec, dt);
    ApplyForces(dt);
    // Taken before Bullet moves the bodies, as StopTunnelling gets the record when the body's own
    // pose has already changed.
    for (auto& [id, rec] : bodies_)
        if (rec->body) rec->stepStart = bt::FromBt(rec->body->getWorldTransform().getOrigin());
    // Zero substeps makes Bullet take exactly one step of length dt, with no splitting and no time
    // carried over.
    world_->stepSimulation(dt, 0);
    MoveFreeBodies(dt);
    StopTunnelling();
    SyncFromBullet();
    triggers_->Collect(*dispatcher_);
    triggers_->Deliver();
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                std::uint32_t layerMask, bool queryTriggers) {
    // Colliders that joined or left since the last step are taken into account. Poses are not
    // copied here, so an object already in the world is met where the last copy to Bullet, or the
    // step after it, put it.
    Flush();
    return detail::CastRay(*world_, CastFilter(*this, layerMask, queryTriggers), origin, direction,
                           std::min(maxDistance, kMaxCastDistance));
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                   float maxDistance, std::uint32_t layerMask, bool queryTriggers) {
    // Needs the same Flush as Raycast. The distance is capped in both, so an unlimited cast still
    // has an end point that can be computed.
    Flush();
    return detail::CastSphere(*world_, CastFilter(*this, layerMask, queryTriggers), origin, radius, direction,
                              std::min(maxDistance, kMaxCastDistance));
}

std::optional<RaycastHit> PhysicsWorld::SphereCastStill(const Vector3& origin, float radius, const Vector3& direction,
                                                        float maxDistance, std::uint32_t layerMask, bool queryTriggers) {
    Flush();
    // The PassThrough setting is the one difference from SphereCast: the sphere goes through
    // bodies and stops at what stands still.
    return detail::CastSphere(*world_, CastFilter(*this, layerMask, queryTriggers, nullptr, CastFilter::Bodies::PassThrough),
                              origin, radius, direction, std::min(maxDistance, kMaxCastDistance));
}

}  // namespace brim
