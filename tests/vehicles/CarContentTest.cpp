/*
 * Checks the car data files and the cars built from them. The content tests read the roster and
 * model files directly and compare tiers, prices, looks and weapons. The drive tests share a
 * fixture that lays a flat road and builds one template per roster entry; a test instantiates a
 * template, calls Initialize, may then call ActivePlayerControl, and steps the scene by 0.02 s.
 * Tests that go through all the models reuse one scene, so they destroy a car and run a step
 * before the next one appears at the same spot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/FireControlSystem.h"
#include "game/combat/Weapon.h"
#include "game/content/CarReader.h"
#include "game/hud/GameCamera.h"
#include "game/hud/HpUI.h"
#include "engine/render/Camera.h"
#include "game/match/GameManager.h"
#include "game/scene/CombatAssembly.h"
#include "game/scene/VehicleAssembly.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarChangeColor.h"
#include "game/vehicles/CarUIs.h"
#include "game/vehicles/CarInfo.h"
#include "game/vehicles/CarPhysicsSimulationAnimation.h"
#include "game/vehicles/PlayerCarControl.h"
#include "game/vehicles/SimpleCarController.h"
#include "game/vehicles/TurboButton.h"

namespace brim {
namespace {

// Parses without exceptions: a missing file leaves the text empty, and empty or malformed text
// gives a discarded value. That value is no object, so a caller can detect the failure with
// is_object() before it looks up a list.
nlohmann::json Roster() {
    std::ifstream in(VehicleAssembly::DefaultAssetsRoot() + "/cars/roster.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

CarModel Model(const std::string& name) {
    return CarReader::Read(VehicleAssembly::DefaultAssetsRoot() + "/cars/" + name + ".json");
}

TEST(CarContent, RosterFillsTheTiersAndTheStore) {
    const auto roster = Roster();
    ASSERT_TRUE(roster.is_object());
    ASSERT_GE(roster["computer"].size(), 21u);
    ASSERT_GE(roster["store"].size(), 13u);
    ASSERT_LE(roster["store"].size(), 40u);
    // Start values on the far side of the expected ranges, so the first model looked at in a tier
    // replaces them through min or max.
    int lastTierHp = 0, firstTierHp = 1000;
    const std::size_t n = roster["computer"].size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto m = Model(roster["computer"][i]);
        // The range check compares enum positions, so it depends on the order in which FlagType
        // declares its values.
        const int kind = static_cast<int>(m.flagType);
        EXPECT_TRUE(kind >= static_cast<int>(FlagType::AirportBus) && kind <= static_cast<int>(FlagType::TruckTroop))
            << m.name;
        // The weakest of the entries before the last 20 is compared with the strongest of the last
        // 3. With 21 entries that is index 0 against 18 to 20. The size check above keeps the
        // unsigned n - 20 from wrapping round.
        if (i < n - 20) firstTierHp = std::min(firstTierHp, m.maxHp);
        if (i >= n - 3) lastTierHp = std::max(lastTierHp, m.maxHp);
    }
    EXPECT_GT(lastTierHp, firstTierHp) << "the strongest tier is stronger than the ordinary one";
    // A model's hearts serve the computer's cars of that model too: store cars stay out of the
    // computer's list, so that each store step's hearts are the player's alone.
    std::set<std::string> computer;
    for (const auto& name : roster["computer"]) computer.insert(name.get<std::string>());
    for (const auto& name : roster["store"]) EXPECT_EQ(computer.count(name.get<std::string>()), 0u) << name;
    const auto first = Model(roster["store"][0]);
    // Together with the strict rise checked below, a price of 0 here means that the later store
    // cars cost more than nothing.
    EXPECT_EQ(first.money, 0) << "car 0 is owned from the start";
    // The store's order is its ladder: each car costs more than the one before it.
    for (std::size_t i = 1; i < roster["store"].size(); ++i)
        EXPECT_GT(Model(roster["store"][i]).money, Model(roster["store"][i - 1]).money) << roster["store"][i];
    // These checks name fixed places in the store list, so inserting or moving a car before them
    // shifts the stunts and fails the test. The minimum of 13 entries keeps index 12 in range.
    EXPECT_EQ(Model(roster["store"][7]).stunt, "Stunt_KillBonus1");
    EXPECT_EQ(Model(roster["store"][11]).stunt, "Stunt_KillBonus2");
    EXPECT_EQ(Model(roster["store"][12]).stunt, "Stunt_KillBonus2");
}

TEST(CarContent, EveryModelHasItsOwnLookFromAbove) {
    const auto roster = Roster();
    // A set, so that a name found in both lists is looked at once and is not reported as a copy of
    // itself.
    std::set<std::string> names;
    for (const char* list : {"computer", "store"})
        for (const auto& n : roster[list]) names.insert(n.get<std::string>());
    // What the top-down camera sees: outline, paint and the pieces' footprints.
    std::set<std::string> looks;
    for (const std::string& name : names) {
        const auto m = Model(name);
        ASSERT_FALSE(m.pieces.empty()) << name;
        ASSERT_FALSE(m.turretPieces.empty()) << name;
        ASSERT_FALSE(m.colors.empty()) << name;
        std::ostringstream look;
        // The text serves as a fingerprint: the first part's width and length, the first paint,
        // then the shape and footprint of each piece in file order. Heights and positions are left
        // out, so two models that differ in those alone count as the same look, and insert() then
        // returns false.
        look << m.rig.parts[0].size.x << "x" << m.rig.parts[0].size.z << " " << m.colors[0].second.r << ","
             << m.colors[0].second.g << "," << m.colors[0].second.b;
        for (const auto& p : m.pieces) look << " " << static_cast<int>(p.shape) << ":" << p.size.x << "x" << p.size.z;
        EXPECT_TRUE(looks.insert(look.str()).second) << name << " looks like another model";
        if (m.flagType == FlagType::Tank01 || m.flagType == FlagType::Tank02) {
            // Stops the test unless there is exactly one entry, because the next line reads index
            // 0.
            ASSERT_EQ(m.builtInWeapons.size(), 1u) << name;
            EXPECT_EQ(m.builtInWeapons[0].weapon, WeaponType::TankGun);
        }
    }
}

// What the player's car carries comes from its model; only weapons the depot can make
// again are kept, since a spent weapon is replaced by the default one.
TEST(CarContent, PlayerWeaponsAreReadAndOnlyMountableOnesKept) {
    std::ifstream in(VehicleAssembly::DefaultAssetsRoot() + "/cars/OldCar.json");
    std::stringstream text;
    text << in.rdbuf();
    // A real model serves as the base, so the cases differ in their weapon keys alone. This parse
    // throws on bad text, which fails the test at once.
    const nlohmann::json base = nlohmann::json::parse(text.str());
    struct Case {
        const char* defaultWeapon;  // nullptr: the key is left out
        const char* disposableWeapon;
        WeaponType wantDefault, wantDisposable;
    };
    // The two keys are judged separately. A default weapon that is missing or can't be kept
    // becomes the pistol, a disposable one becomes None: "Laser" with "Shotgun" gives Pistol and
    // Shotgun, while "TankGun" is turned down for both.
    for (const Case c : {Case{"MachineGun", "RPG", WeaponType::MachineGun, WeaponType::RPG},
                         Case{nullptr, nullptr, WeaponType::Pistol, WeaponType::None},
                         Case{"TankGun", "TankGun", WeaponType::Pistol, WeaponType::None},
                         Case{"None", "None", WeaponType::Pistol, WeaponType::None},
                         Case{"Laser", "Shotgun", WeaponType::Pistol, WeaponType::Shotgun}}) {
        SCOPED_TRACE(c.defaultWeapon ? c.defaultWeapon : "(none)");
        // A fresh copy for each case, with both keys erased first, so neither the file's own
        // weapons nor those of the case before can show through when a key is left out.
        nlohmann::json doc = base;
        doc["car"].erase("defaultWeapon");
        doc["car"].erase("disposableWeapon");
        if (c.defaultWeapon) doc["car"]["defaultWeapon"] = c.defaultWeapon;
        if (c.disposableWeapon) doc["car"]["disposableWeapon"] = c.disposableWeapon;
        const CarModel m = CarReader::Parse(doc.dump(), "OldCar.json");
        EXPECT_EQ(m.defaultWeapon, c.wantDefault);
        EXPECT_EQ(m.disposableWeapon, c.wantDisposable);
    }
}

// Every model on a flat road: built, instantiated as a computer car, driven.
class CarModelDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(11);
        scene.BuildScene("road", [&](Scene& s) {
            // Three columns by ten rows of 100 m tiles cover x from -150 to 150 and z from -200 to
            // 800. The centre at y -0.5 with a thickness of 1 puts the road surface at y 0.
            for (int i = -1; i <= 1; ++i)
                for (int k = -2; k < 8; ++k) {
                    GameObject& tile = s.CreateObject("Tile");
                    tile.SetTag("Road");
                    tile.transform().SetPosition({i * 100.0f, -0.5f, k * 100.0f + 50.0f});
                    tile.AddComponent<BoxCollider>().size = {100, 1, 100};
                }
            GameObject& gm = s.CreateObject("GameManager");
            gm.SetTag("GameManager");
            gm.AddComponent<GameManager>();
            GameObject& hp = s.CreateObject("HpUIManager");
            hp.SetTag("HpUIManager");
            // The templates are built in the same scene, after the road and the two managers, and
            // the tests make their cars from them with Instantiate.
            templates = VehicleAssembly::Build(s);
        });
    }
    // Declared before the scene, so it is destroyed after it: some tests give the scene a pointer
    // to this object.
    Input input;
    Scene scene;
    PhysicsWorld physics{scene};
    VehicleAssembly::CarTemplates templates;
};

TEST_F(CarModelDriveTest, ThePlayerDrivesWithTouchesAndTheTurbo) {
    scene.Provide<Input>(&input);
    // BeginFrame has to come before Tick, so that events queued since the last frame are taken in
    // before the scene runs.
    auto frame = [&] {
        input.BeginFrame();
        scene.Tick(0.02);
    };
    auto& turbo = scene.CreateObject("TurboButton").AddComponent<TurboButton>();
    GameObject& obj = scene.Instantiate(*templates.store[0], {0, 1, 0}, Quaternion::identity());
    Car& car = *obj.GetComponent<Car>();
    car.Initialize(false, 100.0f);
    auto& controller = *obj.GetComponent<SimpleCarController>();
    // One second without player control: Initialize alone must not set the car going.
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_NEAR(controller.CurrentSpeed(), 0.0f, 0.5f) << "waits for the start";
    car.ActivePlayerControl();
    ASSERT_NE(obj.GetComponent<PlayerCarControl>(), nullptr);
    // Three seconds with no input queued, so the speed reached comes from the player control
    // itself and not from a key or a touch.
    for (int i = 0; i < 150; ++i) frame();
    EXPECT_GT(controller.CurrentSpeed(), 5.0f) << "always drives forward";
    EXPECT_EQ(turbo.mySimpleCarController.get(), &controller);
    const float before = controller.CurrentSpeed();
    input.Enqueue(InputEvent::KeyEvent(InputEvent::Type::KeyDown, Key::Q));
    frame();
    EXPECT_TRUE(turbo.isTurboing);
    // The turbo multiplies the motor torque by 3 from the very frame in which the key goes down.
    EXPECT_FLOAT_EQ(controller.CurrentMotorTorque(), 3.0f * controller.maxMotorTorque);
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_GT(controller.CurrentSpeed(), before);
    // A finger on the left half turns the car to the left.
    input.Enqueue(InputEvent::TouchAt(InputEvent::Type::TouchDown, 1, {100, 300}));
    // No TouchUp is queued, so the finger stays down for these 1.2 s. Steering left shows as a
    // negative angle and a falling x.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_LT(controller.CurrentSteerAngle(), 0.0f);
    EXPECT_LT(obj.transform().position().x, -1.0f) << "drifted left of its start line";
}

TEST_F(CarModelDriveTest, EveryModelDrivesUprightAndShowsItsHearts) {
    ASSERT_GE(templates.computer.size(), 21u);
    ASSERT_GE(templates.store.size(), 13u);
    // A set of pointers, so a template that stands in both lists is driven once. Its order follows
    // addresses, so nothing here may depend on which model comes first.
    std::set<GameObject*> models(templates.computer.begin(), templates.computer.end());
    models.insert(templates.store.begin(), templates.store.end());
    for (GameObject* t : models) {
        GameObject& obj = scene.Instantiate(*t, {0, 1, 0}, Quaternion::identity());
        Car& car = *obj.GetComponent<Car>();
        car.Initialize(true, 100.0f);
        EXPECT_EQ(car.nowHp, car.maxHp);
        ASSERT_TRUE(car.carUIs && car.carUIs->hpUI) << t->name;
        EXPECT_EQ(static_cast<int>(car.carUIs->hpUI->hearts.size()), car.maxHp);
        auto* controller = obj.GetComponent<SimpleCarController>();
        // Six seconds at full drive and zero steering. The command is given again before each
        // tick, straight to the controller.
        for (int i = 0; i < 300; ++i) {
            controller->Drive(true, 0.0f);
            scene.Tick(0.02);
        }
        EXPECT_GT(controller->CurrentSpeed(), 15.0f) << t->name;
        // An up.y of 0.9 allows a tilt of about 26 degrees from upright.
        EXPECT_GT(obj.transform().up().y, 0.9f) << t->name << " stays on its wheels";
        EXPECT_LT(std::fabs(obj.transform().position().x), 3.0f) << t->name << " runs straight";
        car.ForceDestroyObj();
        scene.Tick(0.02);
    }
}

// A store car as the player's starts on its model's weapons (the extra one first); the
// same model driven by the computer starts on the pistol.
TEST_F(CarModelDriveTest, ThePlayersCarStartsOnItsModelsWeaponsAComputerCarOnThePistol) {
    // The fixture builds only the road, the managers and the vehicle templates, so the combat side
    // is added here before a car is instantiated.
    CombatAssembly::Build(scene);
    const auto roster = Roster();
    // Templates and roster entries are paired by index below, which needs both lists to have the
    // same length and order.
    ASSERT_EQ(templates.store.size(), roster["store"].size());
    for (std::size_t i = 0; i < templates.store.size(); ++i) {
        const CarModel m = Model(roster["store"][i]);
        SCOPED_TRACE(m.name);
        for (bool isAI : {false, true}) {
            GameObject& obj = scene.Instantiate(*templates.store[i], {0, 1, 0}, Quaternion::identity());
            Car& car = *obj.GetComponent<Car>();
            car.Initialize(isAI, 100.0f);
            // Gives null if the car's fire control is of another type; the check that follows
            // stops the test before the pointer is used.
            auto* gunner = dynamic_cast<FireControlSystem*>(car.fireControlSystem.get());
            ASSERT_TRUE(gunner && gunner->weapon);
            // A model with a MachineGun as default and an RPG as disposable weapon starts a player
            // on the RPG, while defaultWeapon stays the MachineGun. No tick runs after Initialize,
            // so the weapons must be in place when it returns.
            const WeaponType first = m.disposableWeapon != WeaponType::None ? m.disposableWeapon : m.defaultWeapon;
            EXPECT_EQ(gunner->weapon->weaponType, isAI ? WeaponType::Pistol : first) << (isAI ? "computer" : "player");
            EXPECT_EQ(gunner->defaultWeapon, isAI ? WeaponType::Pistol : m.defaultWeapon);
            car.ForceDestroyObj();
            scene.Tick(0.02);
        }
    }
}

// The turbo cycle of every model as the player's car: pressed from rest it ends past
// 58 m/s, and braking (both sides held) below 40 m/s brings the button back.
TEST_F(CarModelDriveTest, EveryModelsTurboEndsPast58AndReturnsBelow40) {
    scene.Provide<Input>(&input);
    auto& turbo = scene.CreateObject("TurboButton").AddComponent<TurboButton>();
    auto frame = [&] {
        input.BeginFrame();
        scene.Tick(0.02);
    };
    // Sends the same event for both steering keys. After KeyDown both sides count as held until
    // the KeyUp pair is sent, and that is what brakes the car.
    auto key = [&](InputEvent::Type type) {
        input.Enqueue(InputEvent::KeyEvent(type, Key::Left));
        input.Enqueue(InputEvent::KeyEvent(type, Key::Right));
    };
    constexpr int kSteps = 40 * 50;  // 40 s at the physics step
    std::set<GameObject*> models(templates.computer.begin(), templates.computer.end());
    models.insert(templates.store.begin(), templates.store.end());
    for (GameObject* t : models) {
        SCOPED_TRACE(t->name);
        // Starting at z -150 leaves 950 m of road up to its end at z 800 for speeding up and
        // braking.
        GameObject& obj = scene.Instantiate(*t, {0, 1, -150}, Quaternion::identity());
        Car& car = *obj.GetComponent<Car>();
        car.Initialize(false, 100.0f);
        car.ActivePlayerControl();
        auto& controller = *obj.GetComponent<SimpleCarController>();
        // Gives the one shared button a few frames to take up the new car and show itself; the
        // checks below need both before StartTurbo is called.
        for (int i = 0; i < 10; ++i) frame();
        ASSERT_EQ(turbo.mySimpleCarController.get(), &controller);
        ASSERT_TRUE(turbo.isShow);
        turbo.StartTurbo();
        ASSERT_TRUE(turbo.isTurboing);
        // Counts frames so that a turbo that does not end stops the loop after 2000 of them, or 40
        // s. The loop can finish either way, so the state is checked afterwards.
        int i = 0;
        while (turbo.isTurboing && i++ < kSteps) frame();
        // Checked before the speeds, since a car destroyed on the way would make them meaningless.
        ASSERT_FALSE(car.beDestroy) << "still on the road";
        EXPECT_FALSE(turbo.isTurboing) << "the turbo ends";
        EXPECT_GT(controller.CurrentSpeed(), TurboButton::StopAboveSpeed);
        EXPECT_FLOAT_EQ(controller.CurrentMotorTorque(), controller.maxMotorTorque);
        key(InputEvent::Type::KeyDown);
        // The braking phase gets its own full 40 s; without the reset it would have only what the
        // turbo phase left over.
        i = 0;
        while (!turbo.isShow && i++ < kSteps) frame();
        key(InputEvent::Type::KeyUp);
        EXPECT_TRUE(turbo.isShow) << "the button comes back";
        EXPECT_LT(controller.CurrentSpeed(), TurboButton::ShowBelowSpeed);
        turbo.StartTurbo();
        EXPECT_TRUE(turbo.isTurboing) << "and works again";
        // The button outlives the car, so its turbo is ended here to keep it from running on into
        // the next model.
        turbo.StopTurbo();
        car.ForceDestroyObj();
        frame();
    }
}

TEST_F(CarModelDriveTest, PaintCyclesFromTheFirstEntryAndRepaintsOnlyThePanels) {
    GameObject& obj = scene.Instantiate(*templates.store[1], {0, 1, 0}, Quaternion::identity());
    scene.Tick(0.02);
    auto& paint = *obj.GetComponent<CarChangeColor>();
    // Two entries are needed because the second one is read below.
    ASSERT_GE(paint.carColorInfos.size(), 2u);
    EXPECT_EQ(paint.usingColor, paint.carColorInfos[0].carColor);
    // Copies that also hold their material, so the later pointer comparisons are made against the
    // same objects.
    const auto first = paint.carColorInfos[0];
    const auto second = paint.carColorInfos[1];
    // The panels carry the first paint; glass, tyres and lights their own looks.
    std::vector<MeshRenderer*> panels;
    std::vector<std::pair<MeshRenderer*, std::shared_ptr<Material>>> others;
    // The argument true takes in inactive children as well. Panels are told apart by sharing the
    // very same material object as the first paint, not by a name or a colour value.
    for (auto* r : obj.GetComponentsInChildren<MeshRenderer>(true)) {
        if (r->sharedMaterial == first.material) panels.push_back(r);
        else others.emplace_back(r, r->sharedMaterial);
    }
    ASSERT_FALSE(panels.empty());
    ASSERT_FALSE(others.empty());
    paint.ChangeColor();
    EXPECT_EQ(paint.usingColor, first.carColor) << "the first call applies entry 0 again";
    // The index names the entry that the next call will apply, so after entry 0 has been applied
    // it stands at 1.
    EXPECT_EQ(paint.colorIndex, 1);
    for (auto* r : panels) EXPECT_EQ(r->sharedMaterial, first.material);
    paint.ChangeColor();
    EXPECT_EQ(paint.usingColor, second.carColor);
    for (auto* r : panels) EXPECT_EQ(r->sharedMaterial, second.material);
    // Two calls are already done, so this makes up one full round: with 4 paints it calls twice
    // more, and the index goes from 2 through 3 back to 0.
    for (int i = 2; i < static_cast<int>(paint.carColorInfos.size()); ++i) paint.ChangeColor();
    EXPECT_EQ(paint.colorIndex, 0) << "wraps after the last entry";
    // Choosing the first paint before the second forces a real change: with only two paints the
    // car already wears the second one here.
    paint.ChangeColor(first.carColor);
    paint.ChangeColor(second.carColor);
    EXPECT_EQ(paint.usingColor, second.carColor);
    for (auto* r : panels) EXPECT_EQ(r->sharedMaterial, second.material);
    for (const auto& [r, look] : others) EXPECT_EQ(r->sharedMaterial, look) << "not a painted panel";
}

TEST_F(CarModelDriveTest, TheBodyTiltsBackOnAccelerationAndLeansIntoSteering) {
    GameObject& obj = scene.Instantiate(*templates.store[0], {0, 1, 0}, Quaternion::identity());
    auto& tilt = *obj.GetComponent<CarPhysicsSimulationAnimation>();
    auto& controller = *obj.GetComponent<SimpleCarController>();
    // Drives with full right steering for 0.8 s, so pitch and roll build up in the same run.
    for (int i = 0; i < 40; ++i) {
        controller.Drive(true, 1.0f);
        scene.Tick(0.02);
    }
    // The signed angles come from the component's own field, since the checks rely on a negative x
    // for nose up and a positive z for the roll. Each may come within 1e-4 of its limit on the far
    // side to allow for rounding.
    const Vector3 e = tilt.carBodyModelLocalEulerAngles;
    EXPECT_LT(e.x, 0.0f) << "nose up while speeding up";
    EXPECT_GE(e.x, tilt.minX - 1e-4f);
    EXPECT_GT(e.z, 0.0f) << "rolls with a right turn";
    EXPECT_LE(e.z, tilt.maxZ + 1e-4f);
    // The body model only pitches and rolls; the heading is left to the car itself.
    EXPECT_EQ(tilt.carBodyModel->transform().localEulerAngles().y, 0.0f);
}

TEST_F(CarModelDriveTest, TheCameraRigFollowsThePlayersCarAndZoomsOut) {
    scene.Provide<Input>(&input);
    GameObject& rig = scene.CreateObject("GameCamera");
    rig.SetTag("GameCamera");
    auto& gameCamera = rig.AddComponent<GameCamera>();
    GameObject& camObj = scene.CreateObject("Camera", &rig);
    camObj.transform().SetLocalEulerAngles({60, 0, 0});
    // At a pitch of 60 degrees a camera 80 m up looks at a point 80 / tan 60, about 46 m, ahead of
    // it, so 46 m back centres the view on the rig.
    camObj.transform().SetLocalPosition({0, 80, -46});
    gameCamera.myCamera = &camObj.AddComponent<Camera>();
    gameCamera.audioListener = &scene.CreateObject("Listener");
    gameCamera.SetPosition({0, 0, 0});
    GameObject& obj = scene.Instantiate(*templates.store[2], {0, 1, 0}, Quaternion::identity());
    Car& car = *obj.GetComponent<Car>();
    car.Initialize(false, 100.0f);
    car.ActivePlayerControl();
    // Called once the car is under player control; the check after the run confirms that the rig
    // has picked up this car.
    gameCamera.Active();
    for (int i = 0; i < 400; ++i) {
        input.BeginFrame();
        scene.Tick(0.02);
    }
    ASSERT_EQ(gameCamera.player.get(), &obj);
    // The factor 3.6 turns m/s into km/h. The last check turns it back into the way covered in one
    // step: 90 km/h is 25 m/s, so 0.5 m in 0.02 s, plus 0.05 m of slack.
    const float speedKmh = obj.GetComponent<SimpleCarController>()->CurrentSpeed() * 3.6f;
    EXPECT_NEAR(gameCamera.kmh, speedKmh, 3.0f);
    EXPECT_GT(gameCamera.myCamera->orthographicSize, 20.0f) << "zoomed out with speed";
    EXPECT_LE(gameCamera.myCamera->orthographicSize, 36.0f);
    EXPECT_GT(rig.transform().position().z, 20.0f) << "the rig came along";
    // The rig may run ahead of the car, but by less than 0.31 m for each km/h: under 31 m at 100
    // km/h.
    EXPECT_LT(rig.transform().position().z, obj.transform().position().z + gameCamera.kmh * 0.31f);
    // Placed on the car during the step, before the physics moved it once more.
    EXPECT_LT(Vector3::Distance(gameCamera.audioListener->transform().position(), obj.transform().position()),
              speedKmh / 3.6f * 0.02f + 0.05f);
}

}  // namespace
}  // namespace brim
