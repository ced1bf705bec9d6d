#pragma once
// A scene with physics and the camera rig, ground patches by surface tag, and a car double
// that the world's volumes talk to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/hud/GameCamera.h"
#include "game/world/WorldServices.h"

namespace brim::worldkit {

constexpr int kGroundLayer = 8;

// Stands in for Car: its id, its driver and its drowning.
class CarDouble : public Behaviour<CarDouble>, public WorldCarApi {
public:
    int id = 0;
    bool isAI = false;
    bool beDestroy = false;
    int drowned = 0;

    int SurvivorId() const override { return id; }
    bool IsComputerDriven() const override { return isAI; }
    bool IsDestroyed() const override { return beDestroy; }
    void Drowned() override {
        ++drowned;
        beDestroy = true;
    }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(2024);
        scene.BuildScene("Rig", [&](Scene& s) {
            GameObject& rig = s.CreateObject("GameCamera");
            rig.SetTag("GameCamera");
            camera = &rig.AddComponent<GameCamera>();
        });
    }

    void Frames(int count, double dt = 0.02) {
        for (int i = 0; i < count; ++i) scene.Tick(dt);
    }
    // Runs frames until `done` or `limit` seconds of game time; returns the time or -1.
    template <class Pred>
    double RunUntil(Pred done, double limit, double dt = 0.01) {
        while (scene.time().time < limit) {
            scene.Tick(dt);
            if (done()) return scene.time().time;
        }
        return -1.0;
    }

    // A flat 100 m ground tile, top at y = 0, centred at (x, z).
    GameObject& Ground(float x, float z, const std::string& tag, int layer = kGroundLayer) {
        GameObject& g = scene.CreateObject("Ground_" + tag);
        g.SetTag(tag);
        g.layer = layer;
        g.transform().SetPosition({x, -0.5f, z});
        g.AddComponent<BoxCollider>().size = {100.0f, 1.0f, 100.0f};
        return g;
    }

    // A car body without gravity, placed by hand; its box is tagged "CarBody".
    CarDouble& Car(const Vector3& at, int id, bool isAI) {
        GameObject& car = scene.CreateObject("Car");
        car.transform().SetPosition(at);
        auto& rb = car.AddComponent<Rigidbody>();
        rb.useGravity = false;
        GameObject& body = scene.CreateObject("Body", &car);
        body.SetTag("CarBody");
        body.AddComponent<BoxCollider>().size = {2.0f, 1.0f, 4.0f};
        auto& d = car.AddComponent<CarDouble>();
        d.id = id;
        d.isAI = isAI;
        return d;
    }

    void Move(CarDouble& car, const Vector3& to, int frames = 3) {
        car.transform().SetPosition(to);
        Frames(frames);
    }

    Scene scene;
    PhysicsWorld physics{scene};
    GameCamera* camera = nullptr;
};

}  // namespace brim::worldkit
