#pragma once
// A car entity in a small scene: the match manager, the heart blocks and their pool, and
// doubles for the Parts a car calls that are not built yet. Every double writes
// "<Operation>" into one journal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/hud/HpUI.h"
#include "game/hud/HpUIManager.h"
#include "game/match/GameManager.h"
#include "game/match/GameObjectPool.h"
#include "game/match/GamePool.h"
#include "game/match/PlayerInformation.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarServices.h"
#include "game/vehicles/CarUIs.h"
#include "game/vehicles/SimpleCarController.h"
#include "tests/support/HeartBlockPool.h"

namespace brim::carkit {

using Journal = std::vector<std::string>;

// Gives the part after "Feed." in a journal entry. Kinds without a case share "Other", so they
// never add to the count of a named one.
inline std::string BroadcastName(GameBroadcastEventType t) {
    switch (t) {
        case GameBroadcastEventType::SurvivorBeKilledWithGunDown: return "GunDown";
        case GameBroadcastEventType::SurvivorBeKilledWithExplosion: return "Explosion";
        case GameBroadcastEventType::SurvivorDrowned: return "Drowned";
        case GameBroadcastEventType::SurvivorDrowningBeKilledWithPoison: return "Poison";
        default: return "Other";
    }
}

// One component answers for six interfaces, so the same class serves as a tagged scene object, as
// a car's fire control and sound, and as its marker. The prefix of an entry tells which role was
// called.
class Doubles : public Behaviour<Doubles>,
                public CarBroadcastApi,
                public PersonSpeakApi,
                public WeaponsAndItemsDepotApi,
                public CarAudioApi,
                public FireControlApi,
                public FlagApi {
public:
    // While this is null, Note drops the entry, so calls made between AddComponent and the
    // assignment leave no trace.
    Journal* journal = nullptr;
    void Note(std::string s) {
        if (journal) journal->push_back(std::move(s));
    }
    void AddNewBroadcastMessage(GameBroadcastEventType t, const std::string&) override { Note("Feed." + BroadcastName(t)); }
    void PlayEatSomething() override { Note("Speak.Eat"); }
    void PlayHurt() override { Note("Speak.Hurt"); }
    void PlayKill() override { Note("Speak.Kill"); }
    void PlayNormal() override { Note("Speak.Normal"); }
    void StopSpeak() override { Note("Speak.Stop"); }
    // Makes a new bare object on each call, so the caller receives something that really exists in
    // the scene.
    GameObject* GetRandomWeaponsAndItems() override {
        Note("Depot.Item");
        return &scene().CreateObject("Item");
    }
    void PlayerEngineStart() override { Note("Audio.EngineStart"); }
    void PlayExplosion() override { Note("Audio.Explosion"); }
    void PlayGetItem() override { Note("Audio.GetItem"); }
    void PlayGetWeapon() override { Note("Audio.GetWeapon"); }
    void PlayBeenPoison() override { Note("Audio.BeenPoison"); }
    void PlayFellIntoWater() override { Note("Audio.FellIntoWater"); }
    void PlayBubbling() override { Note("Audio.Bubbling"); }
    // The id is part of the entry, so a car with id 1 writes "Fire.Initialize 1" and cars can be
    // told apart in one journal.
    void Initialize(int id, WeaponType, WeaponType, bool, int) override { Note("Fire.Initialize " + std::to_string(id)); }
    void Initialize_BYOWeapon(int id, bool, int) override { Note("Fire.BYO " + std::to_string(id)); }
    void GetWeapon(int, WeaponType) override { Note("Fire.GetWeapon"); }
    void GetWeapon(int) override { Note("Fire.GetDefaultWeapon"); }
    void BeDestroy() override { Note("Fire.BeDestroy"); }
    // Shares its name with the fire control's Initialize but differs in parameters, so both
    // overrides fit in one class and the prefix keeps their entries apart.
    void Initialize(FlagType, bool, bool) override { Note("Flag.Initialize"); }
    void RecycleFlagUI() override { Note("Flag.Recycle"); }
};

// A service of the scene and not a component. It uses its journal without a null check, so the
// pointer must be set before a car is initialized.
class Companions : public CarCompanionsApi {
public:
    Journal* journal = nullptr;
    void AddComputerDriver(GameObject&) override { journal->push_back("AddComputerDriver"); }
    // Puts a further Doubles on the car and copies the journal pointer held right now. Changing
    // the companions' journal afterwards leaves markers already handed out on the old one.
    FlagApi* AddFlag(GameObject& car) override {
        auto& flag = car.AddComponent<Doubles>();
        flag.journal = journal;
        return &flag;
    }
    void AddNewCar(Car&) override { journal->push_back("AddNewCar"); }
};

class CarEntityFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes random choices, such as whether a wreck drops a pickup, repeat from
        // run to run.
        Random::Seed(5);
        // These values are static and carry over from test to test, so each test sets them again.
        // The live count starts at 1 and a computer car adds one, which leaves 2 after one is
        // made.
        GameManager::gameState = GameState::Start;
        GameManager::leftSurvivorCount = 100;
        GameManager::liveSurvivorCount = 1;
        companions.journal = &journal;
        scene.Provide<CarCompanionsApi>(&companions);
        scene.BuildScene("cars", [&](Scene& s) {
            GameObject& gm = s.CreateObject("GameManager");
            gm.SetTag("GameManager");
            manager = &gm.AddComponent<GameManager>();
            for (const char* tag : {"BroadcastSystem", "PersonSpeak", "WeaponsAndItemsDepot"}) {
                GameObject& o = s.CreateObject(tag);
                o.SetTag(tag);
                o.AddComponent<Doubles>().journal = &journal;
            }
            GameObject& hpManager = s.CreateObject("HpUIManager");
            hpManager.SetTag("HpUIManager");
            hpManager.AddComponent<HpUIManager>();
            testkit::BuildHeartBlockPool(s, 10);
        });
    }

    // Kills pay coins into the process-wide profile; leave it as found.
    void TearDown() override {
        PlayerInformation::ForgetLoadedDatas();
        GameManager::gameState = GameState::StandBy;
    }

    // A car with a body, a core and a fire control, at `at`.
    Car& MakeCar(bool isAI, int maxHp, float hpPercent = 100.0f, FlagType type = FlagType::Taxi,
                 const Vector3& at = {0, 5, 0}) {
        // Filled in by the callback, which must have run by the time BuildScene returns.
        Car* made = nullptr;
        scene.BuildScene("car", [&](Scene& s) {
            GameObject& root = s.CreateObject("Car");
            root.transform().SetPosition(at);
            root.AddComponent<BoxCollider>().size = {2, 1, 4};
            auto& body = root.AddComponent<Rigidbody>();
            // Without gravity the car stays at the height given in `at`, which the drowning tests
            // rely on.
            body.useGravity = false;
            body.isKinematic = true;  // cars made in one place must not push each other
            // Added before Initialize can ask for a marker, so the car's own double comes first
            // among its components and the marker's second.
            auto& doubles = root.AddComponent<Doubles>();
            doubles.journal = &journal;
            auto& car = root.AddComponent<Car>();
            root.AddComponent<CarUIs>();
            car.simpleCarController = &root.AddComponent<SimpleCarController>();
            car.fireControlSystem = &doubles;
            car.carCore = &s.CreateObject("CarCore", &root);
            car.maxHp = maxHp;
            car.flagType = type;
            made = &car;
        });
        // Runs after the batch is complete, when the controller, fire control, core and health
        // limit are all set.
        made->Initialize(isAI, hpPercent);
        return *made;
    }

    // Adding 0.5 rounds to the nearest tick, so a quotient just under a whole number loses none:
    // 0.1 s gives 5 ticks and 5.1 s gives 255.
    void Seconds(double s) {
        const int n = static_cast<int>(s / 0.02 + 0.5);
        for (int i = 0; i < n; ++i) scene.Tick(0.02);
    }
    // Matches whole entries only: "Fire.Initialize" does not count "Fire.Initialize 0".
    long Count(const std::string& entry) const { return std::count(journal.begin(), journal.end(), entry); }
    // Returns -1 when the car has no heart block, which keeps that apart from a block with 0
    // hearts.
    static int Hearts(const Car& car) {
        const HpUI* block = car.carUIs ? car.carUIs->hpUI.get() : nullptr;
        return block ? static_cast<int>(block->hearts.size()) : -1;
    }

    // Members are destroyed in reverse order, so the journal and companions, declared before the
    // scene, outlast the components that point at them.
    Journal journal;
    Companions companions;
    Scene scene;
    PhysicsWorld physics{scene};
    GameManager* manager = nullptr;
};

}  // namespace brim::carkit
