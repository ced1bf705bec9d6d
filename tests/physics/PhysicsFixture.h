#pragma once
// A scene with a physics world and small builders for the physics tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace brim::testkit {

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { Random::Seed(1234); }

    // `count` physics steps of the scene's fixed length, one per frame.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) scene.Tick(scene.time().fixedDeltaTime);
    }

    // Flat ground of 100 m tiles (Bullet misses rays on single huge boxes), top at y = 0.
    void Ground(int tilesX = 3, int tilesZ = 3, const std::string& tag = "Road", int layer = 0) {
        for (int i = 0; i < tilesX; ++i)
            for (int k = 0; k < tilesZ; ++k) {
                GameObject& tile = scene.CreateObject("Tile");
                tile.SetTag(tag);
                tile.layer = layer;
                tile.transform().SetPosition({(i - tilesX / 2) * 100.0f, -0.5f, (k - tilesZ / 2) * 100.0f});
                tile.AddComponent<BoxCollider>().size = {100.0f, 1.0f, 100.0f};
            }
    }

    GameObject& Box(const Vector3& pos, const Vector3& size, bool body, float mass = 1.0f,
                    const std::string& name = "Box") {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(pos);
        o.AddComponent<BoxCollider>().size = size;
        if (body) o.AddComponent<Rigidbody>().mass = mass;
        return o;
    }

    GameObject& Ball(const Vector3& pos, float radius, bool body, float mass = 1.0f, bool trigger = false,
                     const std::string& name = "Ball") {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(pos);
        auto& s = o.AddComponent<SphereCollider>();
        s.radius = radius;
        s.isTrigger = trigger;
        if (body) o.AddComponent<Rigidbody>().mass = mass;
        return o;
    }

    Scene scene;
    PhysicsWorld physics{scene};
};

}  // namespace brim::testkit
