/*
 * Drives a car built from a rig description instead of a hand-made one. SetUp loads the
 * description, Car builds it into the scene and connects its wheels to a SimpleCarController, and
 * Hold feeds that controller one command per tick. Road is separate, so a test chooses the ground
 * and its tag. Car must run before Hold or WheelAt, because the pointers they use are null or
 * empty until then.
 */
#pragma once
// The test car from assets/cars with its controller, wheels and axles, on a tiled road.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleRig.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/SimpleCarController.h"
#include "game/vehicles/Wheel.h"

namespace brim::testkit {

// Climbs from this header through tests/vehicles and tests to the root, so moving the header to
// another depth breaks the path.
inline std::string TestCarPath() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets/cars/test_car.json")
        .string();
}

class CarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(77);
        auto loaded = VehicleRig::Load(TestCarPath());
        // A fatal failure here returns before the empty result is dereferenced, and GoogleTest
        // then skips the test body.
        ASSERT_TRUE(loaded);
        rig = *loaded;
    }

    // Road tiles of 100 m, 300 m wide, from 500 m behind the start to 2 km ahead, top at y = 0.
    void Road(const std::string& tag = "Road") {
        // Centres sit half a tile off the hundreds, so edges meet on them: k = 0 covers z from 0
        // to 100. A tile 1 m thick centred at y = -0.5 has its top at 0.
        for (int i = -1; i <= 1; ++i)
            for (int k = -6; k < 20; ++k) {
                GameObject& tile = scene.CreateObject("Tile");
                tile.SetTag(tag);
                tile.transform().SetPosition({i * 100.0f, -0.5f, k * 100.0f + 50.0f});
                tile.AddComponent<BoxCollider>().size = {100, 1, 100};
            }
    }

    // Built as one batch so every component wakes with its references set.
    void Car(const Vector3& at = {0, 0.3f, 0}, const Quaternion& rot = Quaternion::identity()) {
        scene.BuildScene("car", [&](Scene& s) {
            car = &rig.Build(s, at, rot);
            controller = &car->AddComponent<SimpleCarController>();
            controller->maxMotorTorque = rig.motorTorque;
            controller->centerOfMass = rig.centerOfMass;
            for (std::size_t i = 0; i < rig.axles.size(); ++i) {
                AxleInfo axle;
                axle.motor = rig.axles[i].motor;
                axle.steering = rig.axles[i].steering;
                for (const char* side : {"Left", "Right"}) {
                    // Finds wheels by name, such as "Axle0Left", and uses the result unchecked, so
                    // these names must match the ones the rig gives its wheels.
                    GameObject& w = car->transform().Find("Axle" + std::to_string(i) + side)->gameObject();
                    auto& wheel = w.AddComponent<Wheel>();
                    wheel.wheelCollider = w.GetComponent<WheelCollider>();
                    (std::string(side) == "Left" ? axle.leftWheel : axle.rightWheel) = &wheel;
                }
                // Pushed in the order of the rig's axles, so an index means the same axle in both
                // lists and in WheelAt.
                controller->axleInfos.push_back(axle);
            }
        });
        body = car->GetComponent<Rigidbody>();
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) scene.Tick(scene.time().fixedDeltaTime);
    }
    // Drives with the same command every frame for `seconds`.
    void Hold(bool forward, float steer, float seconds) {
        // Rounds to the nearest frame: with a step of 0.02 s, 1.5 s becomes 75 frames.
        const int n = static_cast<int>(seconds / scene.time().fixedDeltaTime + 0.5f);
        for (int i = 0; i < n; ++i) {
            controller->Drive(forward, steer);
            Steps(1);
        }
    }
    // The index is not checked, so it must be below the number of axles in the rig.
    Wheel& WheelAt(std::size_t axle, bool left) {
        return left ? *controller->axleInfos[axle].leftWheel : *controller->axleInfos[axle].rightWheel;
    }

    VehicleRig rig;
    Scene scene;
    // Refers to the scene, so it is declared after it and destroyed before it.
    PhysicsWorld physics{scene};
    GameObject* car = nullptr;
    SimpleCarController* controller = nullptr;
    Rigidbody* body = nullptr;
};

}  // namespace brim::testkit
