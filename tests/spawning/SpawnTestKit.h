#pragma once
// A small island for the spawners: physics, the match manager, the camera rig, flat ground
// tiles by surface tag, a car template and a pickup depot that makes test items. Every
// double writes "<Class>.<Operation>" into one journal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/hud/GameCamera.h"
#include "game/match/GameManager.h"
#include "game/match/GameResetSystem.h"
#include "game/match/PlayerInformation.h"
#include "game/spawning/CarCompanions.h"
#include "game/spawning/SpawnServices.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarServices.h"

namespace brim::spawnkit {

using Journal = std::vector<std::string>;

constexpr int kGroundLayer = 8;

// A pickup that the depot hands out; the reset sweeps it.
class TestItem : public Behaviour<TestItem>, public GameItemApi {
public:
    Journal* journal = nullptr;
    void DestroyObj() override {
        if (journal) journal->push_back("GameItem.DestroyObj");
        scene().Destroy(gameObject());
    }
};

// The depot, as the spawner sees it: every call makes a registered test item.
class TestDepot : public Behaviour<TestDepot>, public WeaponsAndItemsDepotApi {
public:
    Journal* journal = nullptr;
    std::vector<Ref<GameObject>> made;
    GameObject* GetRandomWeaponsAndItems() override {
        GameObject& obj = scene().CreateObject("TestItem");
        auto& item = obj.AddComponent<TestItem>();
        item.journal = journal;
        GameResetSystem::AddNewGameItem(item);
        made.emplace_back(&obj);
        return &obj;
    }
};

class SpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(77);
        GameResetSystem::cars.clear();
        GameResetSystem::gameItems.clear();
        PlayerInformation::usingCarIndex = 0;
        GameManager::gameState = GameState::StandBy;
        GameManager::leftSurvivorCount = 0;
        GameManager::liveSurvivorCount = 0;
        scene.BuildScene("Spawn", [&](Scene& s) {
            GameObject& gm = s.CreateObject("GameManager");
            gm.SetTag("GameManager");
            manager = &gm.AddComponent<GameManager>();
            companions = &gm.AddComponent<CarCompanions>();
            GameObject& rig = s.CreateObject("GameCamera");
            rig.SetTag("GameCamera");
            camera = &rig.AddComponent<GameCamera>();
            GameObject& depotObj = s.CreateObject("WeaponsAndItemsDepot");
            depotObj.SetTag("WeaponsAndItemsDepot");
            depot = &depotObj.AddComponent<TestDepot>();
            depot->journal = &journal;
            carTemplate = &CarTemplate(s, "CarT");
        });
        // The manager's Start puts the game in stand-by: let it run before a test sets the state.
        Frames(1);
    }

    void TearDown() override {
        GameManager::gameState = GameState::StandBy;
        GameResetSystem::cars.clear();
        GameResetSystem::gameItems.clear();
    }

    // A car that floats and keeps its speed, with a body box on the default layer.
    static GameObject& CarTemplate(Scene& s, const std::string& name, int maxHp = 100) {
        GameObject& t = s.CreateTemplate(name);
        auto& body = t.AddComponent<Rigidbody>();
        body.useGravity = false;
        GameObject& box = s.CreateObject("Body", &t);
        box.SetTag("CarBody");
        box.AddComponent<BoxCollider>().size = {2.0f, 1.0f, 4.0f};
        t.AddComponent<Car>().maxHp = maxHp;
        return t;
    }

    // A flat 100 m tile, top at y = 0, centred at (x, z).
    GameObject& Ground(float x, float z, const std::string& tag, int layer = kGroundLayer) {
        GameObject& g = scene.CreateObject("Ground_" + tag);
        g.SetTag(tag);
        g.layer = layer;
        g.transform().SetPosition({x, -0.5f, z});
        g.AddComponent<BoxCollider>().size = {100.0f, 1.0f, 100.0f};
        return g;
    }
    // Tiles over the square [cx - half, cx + half] × [cz - half, cz + half].
    void GroundSquare(float cx, float cz, float half, const std::string& tag) {
        for (float x = cx - half + 50.0f; x < cx + half; x += 100.0f)
            for (float z = cz - half + 50.0f; z < cz + half; z += 100.0f) Ground(x, z, tag);
    }

    void Frames(int count, double dt = 0.02) {
        for (int i = 0; i < count; ++i) scene.Tick(dt);
    }
    void Seconds(double s, double dt = 0.02) { Frames(static_cast<int>(s / dt + 0.5), dt); }

    static float Horizontal(const Vector3& a, const Vector3& b) {
        const float dx = a.x - b.x, dz = a.z - b.z;
        return std::sqrt(dx * dx + dz * dz);
    }

    std::vector<Car*> LiveCars() const {
        std::vector<Car*> out;
        for (const Ref<Car>& c : GameResetSystem::cars)
            if (c) out.push_back(c.get());
        return out;
    }

    Journal journal;
    Scene scene;
    PhysicsWorld physics{scene};
    GameManager* manager = nullptr;
    CarCompanions* companions = nullptr;
    GameCamera* camera = nullptr;
    Ref<TestDepot> depot;  // tests may destroy it
    GameObject* carTemplate = nullptr;
};

}  // namespace brim::spawnkit
