// One physics step of a busy match: N cars driving on wheel colliders, 300 bullets that cast
// their path every step, 1000 static props on tiled ground. The baseline is raw Bullet
// stepping the same bodies (its own ray-cast vehicle, the same rays), built in the same
// process; compare the two, not the bare times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VehicleRig.h"
#include "engine/physics/WheelCollider.h"

namespace {

using namespace brim;

constexpr int kBullets = 300;
constexpr int kProps = 1000;
constexpr float kStep = 0.02f;
constexpr float kBulletSpeed = 90.0f;

std::string CarPath() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets/cars/test_car.json").string();
}

// Everything placed the same way for both worlds.
struct Layout {
    std::vector<Vector3> tiles, props, cars, bulletStarts;
    explicit Layout(int carCount) {
        Random::Seed(7);
        for (int i = -5; i < 5; ++i)
            for (int k = -5; k < 5; ++k) tiles.push_back({i * 100.0f + 50, -0.5f, k * 100.0f + 50});
        for (int i = 0; i < kProps; ++i)
            props.push_back({Random::Range(-450.0f, 450.0f), 1.0f, Random::Range(-450.0f, 450.0f)});
        for (int i = 0; i < carCount; ++i) cars.push_back({(i % 6) * 40.0f - 100, 0.2f, (i / 6) * 40.0f - 100});
        for (int i = 0; i < kBullets; ++i)
            bulletStarts.push_back({Random::Range(-200.0f, 200.0f), 1.2f, Random::Range(-200.0f, 200.0f)});
    }
};

Vector3 BulletHeading(int i) { return Quaternion::Euler(0, i * 37.0f, 0) * Vector3::forward(); }

// A bullet that casts the path of its coming step, as the game's projectiles do.
class BenchBullet : public Behaviour<BenchBullet> {
public:
    Vector3 start, heading;
    float age = 0.0f;
    int hits = 0;
    void FixedUpdate() override {
        PhysicsWorld* world = scene().Get<PhysicsWorld>();
        const float dt = time().fixedDeltaTime;
        if (world->Raycast(transform().position(), heading, kBulletSpeed * dt)) ++hits;
        age += dt;
        if (age > 1.0f) {
            age = 0.0f;
            transform().SetPosition(start);
        }
    }
};

struct OurWorld {
    Scene scene;
    PhysicsWorld physics{scene};
    explicit OurWorld(const Layout& layout) {
        for (const Vector3& t : layout.tiles) {
            GameObject& o = scene.CreateObject("Tile");
            o.SetTag("Road");
            o.transform().SetPosition(t);
            o.AddComponent<BoxCollider>().size = {100, 1, 100};
        }
        for (const Vector3& p : layout.props) {
            GameObject& o = scene.CreateObject("Prop");
            o.transform().SetPosition(p);
            o.AddComponent<BoxCollider>().size = {1, 2, 1};
        }
        auto rig = VehicleRig::Load(CarPath());
        for (const Vector3& c : layout.cars) {
            GameObject& car = rig->Build(scene, c, Quaternion::identity());
            for (WheelCollider* w : car.GetComponentsInChildren<WheelCollider>()) {
                w->motorTorque = rig->motorTorque * 0.3f;
                if (w->transform().localPosition().z > 0) w->steerAngle = 8.0f;
            }
        }
        for (int i = 0; i < kBullets; ++i) {
            GameObject& o = scene.CreateObject("Bullet");
            o.transform().SetPosition(layout.bulletStarts[i]);
            auto& trigger = o.AddComponent<SphereCollider>();
            trigger.radius = 0.1f;
            trigger.isTrigger = true;
            auto& rb = o.AddComponent<Rigidbody>();
            rb.useGravity = false;
            rb.SetVelocity(BulletHeading(i) * kBulletSpeed);
            auto& b = o.AddComponent<BenchBullet>();
            b.start = layout.bulletStarts[i];
            b.heading = BulletHeading(i);
        }
        for (int i = 0; i < 50; ++i) Step();
    }
    void Step() { scene.Tick(kStep); }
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
    std::unique_ptr<btCompoundShape> chassisShape;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    std::vector<std::unique_ptr<btCollisionObject>> bullets;
    std::vector<btVector3> starts, headings;
    std::vector<float> ages;
    btDefaultVehicleRaycaster raycaster{&world};
    btRaycastVehicle::btVehicleTuning tuning;

    explicit RawWorld(const Layout& layout) {
        world.setGravity(btVector3(0, -9.81f, 0));
        auto addStatic = [&](btCollisionShape* shape, const Vector3& p) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addCollisionObject(o.get());
            statics.push_back(std::move(o));
        };
        for (const Vector3& t : layout.tiles) addStatic(&tileShape, t);
        for (const Vector3& p : layout.props) addStatic(&propShape, p);
        chassisShape = std::make_unique<btCompoundShape>();
        chassisShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f, -0.1f)), &lowShape);
        chassisShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.7f, -0.4f)), &cabinShape);
        tuning.m_maxSuspensionForce = 20000.0f;
        for (const Vector3& c : layout.cars) {
            btVector3 inertia;
            chassisShape->calculateLocalInertia(1500, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(
                1500, nullptr, chassisShape.get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y + 0.75f, c.z)));
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            auto v = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
            v->setCoordinateSystem(0, 1, 2);
            for (float z : {1.4f, -1.35f})
                for (float x : {-0.8f, 0.8f})
                    v->addWheel(btVector3(x, -0.05f, z - 0.1f), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.4f,
                                tuning, z > 0);
            for (int w = 0; w < 4; ++w) {
                v->applyEngineForce(750, w);
                if (w < 2) v->setSteeringValue(8.0f * SIMD_RADS_PER_DEG, w);
            }
            world.addAction(v.get());
            vehicles.push_back(std::move(v));
            bodies.push_back(std::move(body));
        }
        for (int i = 0; i < kBullets; ++i) {
            // Bullets as kinematic triggers moved along their path, as the game moves them.
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&bulletShape);
            o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
            o->setActivationState(DISABLE_DEACTIVATION);
            const Vector3& s = layout.bulletStarts[i];
            starts.emplace_back(s.x, s.y, s.z);
            Vector3 h = BulletHeading(i);
            headings.emplace_back(h.x, h.y, h.z);
            ages.push_back(0.0f);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), starts.back()));
            world.addCollisionObject(o.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
            bullets.push_back(std::move(o));
        }
        for (int i = 0; i < 50; ++i) Step();
    }
    void Step() {
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            btTransform xf = bullets[i]->getWorldTransform();
            btVector3 from = xf.getOrigin(), to = from + headings[i] * (kBulletSpeed * kStep);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            benchmark::DoNotOptimize(cb.hasHit());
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
};

void BM_PhysicsStep(benchmark::State& state) {
    Layout layout(static_cast<int>(state.range(0)));
    OurWorld ours(layout);
    for (auto _ : state) ours.Step();
}

void BM_RawBulletStep(benchmark::State& state) {
    Layout layout(static_cast<int>(state.range(0)));
    RawWorld raw(layout);
    for (auto _ : state) raw.Step();
}

// Both worlds stepped in turn in the same run; "ratio" is ours over raw Bullet.
void BM_PhysicsStepRatio(benchmark::State& state) {
    Layout layout(static_cast<int>(state.range(0)));
    OurWorld ours(layout);
    RawWorld raw(layout);
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, rawTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours.Step();
        auto t1 = Clock::now();
        raw.Step();
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        rawTime += t2 - t1;
    }
    const double o = std::chrono::duration<double, std::micro>(oursTime).count();
    const double r = std::chrono::duration<double, std::micro>(rawTime).count();
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = o / n;
    state.counters["raw_us"] = r / n;
    state.counters["ratio"] = r > 0 ? o / r : 0.0;
}

BENCHMARK(BM_PhysicsStep)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletStep)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepRatio)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
