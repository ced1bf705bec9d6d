#pragma once
// The outside reference the physics benchmarks compare against: plain Bullet stepping the
// same bodies doing the same work as our world. Ground and props are static rigid bodies,
// which Bullet's default vehicle ray caster hits (it skips plain collision objects), so its
// cars really drive; their suspension is the test car's (spring, damper, travel, rest height).
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace brim::benchkit {

constexpr float kStep = 0.02f;
constexpr float kBulletSpeed = 90.0f;
constexpr float kCarMass = 1500.0f;
// Where the test car's centre of mass sits above its root.
constexpr float kComHeight = 0.75f;
constexpr float kComForward = 0.1f;
constexpr float kDriveForce = 750.0f;  // 30 % of the test car's motor torque over the tyre radius
constexpr float kSteerDegrees = 8.0f;

// Everything placed the same way for both worlds.
struct Layout {
    std::vector<Vector3> tiles, props, cars, bulletStarts;
    Layout(int carCount, int bulletCount, int propCount = 1000) {
        Random::Seed(7);
        for (int i = -5; i < 5; ++i)
            for (int k = -5; k < 5; ++k) tiles.push_back({i * 100.0f + 50, -0.5f, k * 100.0f + 50});
        for (int i = 0; i < carCount; ++i) cars.push_back({(i % 6) * 60.0f - 150, 0.2f, (i / 6) * 60.0f - 150});
        // Props stay off the circles the cars drive, so no car ends up stuck on one.
        while (static_cast<int>(props.size()) < propCount) {
            const Vector3 p{Random::Range(-450.0f, 450.0f), 1.0f, Random::Range(-450.0f, 450.0f)};
            bool clear = true;
            for (const Vector3& c : cars) clear = clear && Vector3::Distance(p, c) > 30.0f;
            if (clear) props.push_back(p);
        }
        for (int i = 0; i < bulletCount; ++i)
            bulletStarts.push_back({Random::Range(-200.0f, 200.0f), 1.2f, Random::Range(-200.0f, 200.0f)});
    }
};

inline Vector3 BulletHeading(int i) { return Quaternion::Euler(0, i * 37.0f, 0) * Vector3::forward(); }

// Mean over the cars, to show both worlds drive the same way.
struct Ride {
    float speed = 0.0f;   // m/s
    float height = 0.0f;  // of the car's root above the ground
};

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape tileShape{btVector3(50, 0.5f, 50)};
    btBoxShape propShape{btVector3(0.5f, 1, 0.5f)};
    btBoxShape lowShape{btVector3(0.9f, 0.3f, 2.1f)};
    btBoxShape cabinShape{btVector3(0.75f, 0.25f, 1.0f)};
    btSphereShape bulletShape{0.1f};
    btCompoundShape chassisShape;
    std::vector<std::unique_ptr<btRigidBody>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    std::vector<std::unique_ptr<btCollisionObject>> bullets;
    std::vector<btVector3> starts, headings;
    std::vector<float> ages;
    btDefaultVehicleRaycaster raycaster{&world};
    btRaycastVehicle::btVehicleTuning tuning;
    long hits = 0;

    explicit RawWorld(const Layout& layout) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // As our world does: bounds of static objects are refreshed only when they move.
        world.setForceUpdateAllAabbs(false);
        auto addStatic = [&](btCollisionShape* shape, const Vector3& p) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
            info.m_friction = 0.6f;
            auto o = std::make_unique<btRigidBody>(info);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addRigidBody(o.get());
            statics.push_back(std::move(o));
        };
        for (const Vector3& t : layout.tiles) addStatic(&tileShape, t);
        for (const Vector3& p : layout.props) addStatic(&propShape, p);
        // The test car's two boxes around its centre of mass.
        chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f, -0.1f)), &lowShape);
        chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.7f, -0.4f)), &cabinShape);
        // Bullet's suspension figures are per unit of chassis mass: the test car's spring of
        // 120000 N/m and damper of 9000 N s/m per wheel, over 1500 kg.
        tuning.m_suspensionStiffness = 120000.0f / kCarMass;
        tuning.m_suspensionCompression = 9000.0f / kCarMass;
        tuning.m_suspensionDamping = 9000.0f / kCarMass;
        tuning.m_maxSuspensionTravelCm = 30.0f;
        tuning.m_maxSuspensionForce = 1e6f;
        for (const Vector3& c : layout.cars) {
            btVector3 inertia;
            chassisShape.calculateLocalInertia(kCarMass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(kCarMass, nullptr, &chassisShape, inertia);
            info.m_friction = 0.6f;
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y + kComHeight, c.z + kComForward)));
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setDamping(0.02f, 0.5f);
            world.addRigidBody(body.get());
            auto v = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
            v->setCoordinateSystem(0, 1, 2);
            // Our spring rests at 30 % of its 0.3 m travel compressed: Bullet's rest length is
            // the rest of it.
            for (float z : {1.4f, -1.35f})
                for (float x : {-0.8f, 0.8f})
                    v->addWheel(btVector3(x, 0.7f - kComHeight, z - kComForward), btVector3(0, -1, 0),
                                btVector3(-1, 0, 0), 0.21f, 0.4f, tuning, z > 0);
            for (int w = 0; w < 4; ++w) {
                v->applyEngineForce(kDriveForce, w);
                if (w < 2) v->setSteeringValue(kSteerDegrees * SIMD_RADS_PER_DEG, w);
            }
            world.addAction(v.get());
            vehicles.push_back(std::move(v));
            bodies.push_back(std::move(body));
        }
        for (std::size_t i = 0; i < layout.bulletStarts.size(); ++i) {
            // Bullets as kinematic triggers moved along their path, as the game moves them.
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&bulletShape);
            o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
            o->setActivationState(DISABLE_DEACTIVATION);
            const Vector3& s = layout.bulletStarts[i];
            starts.emplace_back(s.x, s.y, s.z);
            const Vector3 h = BulletHeading(static_cast<int>(i));
            headings.emplace_back(h.x, h.y, h.z);
            ages.push_back(0.0f);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), starts.back()));
            world.addCollisionObject(o.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
            bullets.push_back(std::move(o));
        }
    }

    // Out of line, so a profile shows each side's step apart.
    [[gnu::noinline]] void Step() {
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            btTransform xf = bullets[i]->getWorldTransform();
            btVector3 from = xf.getOrigin(), to = from + headings[i] * (kBulletSpeed * kStep);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            hits += cb.hasHit() ? 1 : 0;
            ages[i] += kStep;
            if (ages[i] > 1.0f) {
                ages[i] = 0.0f;
                to = starts[i];
            }
            xf.setOrigin(to);
            bullets[i]->setWorldTransform(xf);
        }
        world.stepSimulation(kStep, 0);
    }

    Ride ride() const {
        Ride r;
        if (bodies.empty()) return r;
        for (const auto& b : bodies) {
            r.speed += b->getLinearVelocity().length();
            const btTransform& xf = b->getWorldTransform();
            r.height += (xf * btVector3(0, -kComHeight, -kComForward)).y();
        }
        r.speed /= static_cast<float>(bodies.size());
        r.height /= static_cast<float>(bodies.size());
        return r;
    }
};

}  // namespace brim::benchkit
