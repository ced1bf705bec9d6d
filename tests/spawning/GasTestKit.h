#pragma once
// The gas circle and the background simulation on the spawners' small island, with a feed
// double on the object tagged "BroadcastSystem" that keeps every line it is given.
#include <string>
#include <utility>
#include <vector>

#include "game/hud/GameBroadcastEventType.h"
#include "game/scene/ZoneAssembly.h"
#include "game/spawning/PoisonGas.h"
#include "game/spawning/SafePoint.h"
#include "game/vehicles/CarServices.h"
#include "tests/spawning/SpawnTestKit.h"

namespace brim::spawnkit {

class TestFeed : public Behaviour<TestFeed>, public CarBroadcastApi {
public:
    std::vector<std::pair<GameBroadcastEventType, std::string>> lines;
    void AddNewBroadcastMessage(GameBroadcastEventType type, const std::string& who) override {
        lines.emplace_back(type, who);
    }
    int Count(GameBroadcastEventType type) const {
        int n = 0;
        for (const auto& l : lines) n += l.first == type ? 1 : 0;
        return n;
    }
};

class GasTest : public SpawnTest {
protected:
    void SetUp() override {
        SpawnTest::SetUp();
        GameObject& feedObj = scene.CreateObject("BroadcastSystem");
        feedObj.SetTag("BroadcastSystem");
        feed = &feedObj.AddComponent<TestFeed>();
        GameObject& safeObj = scene.CreateObject("SafePoint");
        safePoint = &safeObj.AddComponent<SafePoint>();
        GameObject& circle = scene.CreateObject("PoisonGas");
        gas = &circle.AddComponent<PoisonGas>();
        gas->safePoint = safePoint;
        gas->centerPosition = {2000.0f, 10.0f, 2000.0f};
        circle.SetActive(false);
    }

    // A car of the match (registered with the reset) standing at (x, 1, z).
    Car& CarAt(float x, float z, bool isAI = true) {
        GameObject& obj = scene.Instantiate(*carTemplate);
        obj.transform().SetPosition({x, 1.0f, z});
        Car& car = *obj.GetComponent<Car>();
        car.Initialize(isAI);
        return car;
    }

    // Starts a match around (2000, 2000) with a circle of radius 100 × size that closes
    // to radius 100 over `minutes`.
    void StartGas(float size, float minutes) {
        gas->maxSize = size;
        gas->minSize = 1.0f;
        gas->toMinimumSizeUsedTime_Minute = minutes;
        gas->gameObject().transform().SetPosition({2000.0f, 10.0f, 2000.0f});
        // No drift unless a test asks for it.
        gas->moveSpeed = 0.0f;
        gas->Active();
    }

    Ref<TestFeed> feed;
    Ref<SafePoint> safePoint;
    Ref<PoisonGas> gas;
};

}  // namespace brim::spawnkit
