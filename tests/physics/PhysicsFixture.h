#pragma once
// A scene with a physics world and small builders for the physics tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace brim::testkit {

// A car-like body: its box stands above the body's origin, so Bullet holds it as a compound.
inline GameObject& CarLike(Scene& scene, const Vector3& at) {
    GameObject& car = scene.CreateObject("Car");
    car.transform().SetPosition(at);
    GameObject& part = scene.CreateObject("Part", &car);
    part.transform().SetLocalPosition({0, 1.0f, 0});
    part.AddComponent<BoxCollider>().size = {1.8f, 0.7f, 4.0f};
    car.AddComponent<Rigidbody>().mass = 1200.0f;
    return car;
}

// Ground as the island's tiles make it: one sheet of triangles at y = 0, 10 m cells, solid
// below.
inline MeshCollider& SheetGround(Scene& scene) {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    constexpr int kCells = 20;
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) vertices.push_back({(i - kCells / 2) * 10.0f, 0, (j - kCells / 2) * 10.0f});
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            const int a = j * (kCells + 1) + i, b = a + 1, c = a + kCells + 2, d = a + kCells + 1;
            triangles.insert(triangles.end(), {a, b, c, a, c, d});
        }
    GameObject& ground = scene.CreateObject("Ground");
    ground.SetTag("Lawn");
    auto& mesh = ground.AddComponent<MeshCollider>();
    mesh.SetMesh(std::move(vertices), std::move(triangles));
    mesh.solidBelow = true;
    return mesh;
}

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
