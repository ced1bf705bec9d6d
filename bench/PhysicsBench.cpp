// One physics step of a match: 1, 10 or 30 cars driving on wheel colliders, 10 or 300
// bullets that cast their path every step, 1000 static props on tiled ground. The reference
// is raw Bullet stepping the same bodies doing the same work (bench/RawBullet.h), stepped in
// turn in the same run: read `ratio`, ours over raw, against `limit`. Both sides' mean car
// speed and ride height show that both really drive.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/RawBullet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VehicleRig.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/AssetsDir.h"

namespace {

using namespace brim;
using namespace brim::benchkit;

std::string CarPath() {
    // From the assets the build links beside the executable: __FILE__ is relative under ccache.
    return (std::filesystem::path(AssetsDir::Root()) / "cars/test_car.json").string();
}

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
    std::vector<Rigidbody*> cars;
    explicit OurWorld(const Layout& layout) {
        scene.time().fixedDeltaTime = kStep;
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
            cars.push_back(car.GetComponent<Rigidbody>());
            for (WheelCollider* w : car.GetComponentsInChildren<WheelCollider>()) {
                w->motorTorque = kDriveForce * w->radius;
                if (w->transform().localPosition().z > 0) w->steerAngle = kSteerDegrees;
            }
        }
        for (std::size_t i = 0; i < layout.bulletStarts.size(); ++i) {
            GameObject& o = scene.CreateObject("Bullet");
            o.transform().SetPosition(layout.bulletStarts[i]);
            auto& trigger = o.AddComponent<SphereCollider>();
            trigger.radius = 0.1f;
            trigger.isTrigger = true;
            auto& rb = o.AddComponent<Rigidbody>();
            rb.useGravity = false;
            rb.SetVelocity(BulletHeading(static_cast<int>(i)) * kBulletSpeed);
            auto& b = o.AddComponent<BenchBullet>();
            b.start = layout.bulletStarts[i];
            b.heading = BulletHeading(static_cast<int>(i));
        }
    }
    [[gnu::noinline]] void Step() { scene.Tick(kStep); }
    Ride ride() const {
        Ride r;
        if (cars.empty()) return r;
        for (const Rigidbody* c : cars) {
            r.speed += c->velocity().magnitude();
            r.height += c->transform().position().y;
        }
        r.speed /= static_cast<float>(cars.size());
        r.height /= static_cast<float>(cars.size());
        return r;
    }
};

// Our world may cost this much more than raw Bullet: a little at 10 cars and more, up to
// twice with one car, where our fixed cost per step shows most.
double Limit(int cars) { return cars <= 1 ? 2.0 : 1.3; }

// Arguments: cars, bullets. Both worlds stepped in turn; the first second settles them.
void BM_PhysicsStepVsRawBullet(benchmark::State& state) {
    const int carCount = static_cast<int>(state.range(0));
    Layout layout(carCount, static_cast<int>(state.range(1)));
    OurWorld ours(layout);
    RawWorld raw(layout);
    for (int i = 0; i < 50; ++i) {
        ours.Step();
        raw.Step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, rawTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours.Step();
        const auto t1 = Clock::now();
        raw.Step();
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        rawTime += t2 - t1;
    }
    const double o = std::chrono::duration<double, std::micro>(oursTime).count();
    const double r = std::chrono::duration<double, std::micro>(rawTime).count();
    const double n = static_cast<double>(state.iterations());
    const Ride ourRide = ours.ride(), rawRide = raw.ride();
    state.counters["ours_us"] = o / n;
    state.counters["raw_us"] = r / n;
    state.counters["ratio"] = r > 0 ? o / r : 0.0;
    state.counters["limit"] = Limit(carCount);
    state.counters["ours_speed"] = ourRide.speed;
    state.counters["raw_speed"] = rawRide.speed;
    state.counters["ours_height"] = ourRide.height;
    state.counters["raw_height"] = rawRide.height;
    state.SetLabel(r > 0 && o / r <= Limit(carCount) ? "ok" : "FAIL: over the limit");
}
BENCHMARK(BM_PhysicsStepVsRawBullet)
    ->ArgNames({"cars", "bullets"})
    ->ArgsProduct({{1, 10, 30}, {10, 300}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
