/*
 * Checks the follow camera from its static formulas, through a hand-built rig, to the rig
 * GameScene builds, measured through its own lens. Scenes advance in fixed 0.02 s ticks, and the
 * driving tests move the car before the tick, so the camera sees a known distance per step. In
 * GameCameraTest the camera finds its car by the Player tag once Active has run, so follow tests
 * call StartFollowing before they drive. The last fixture hands the cutaway its car directly and
 * adds a physics world and colliders, because hiding scenery depends on a cast.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/hud/CameraCutaway.h"
#include "game/hud/GameCamera.h"
#include "game/match/ServiceRef.h"
#include "game/scene/GameScene.h"

namespace brim {
namespace {

// The slope is minSize / 120 per km/h, whatever the maximum, so 36 is reached at exactly 120 km/h
// only from 18. From 22, 60 km/h gives 22 + 22 / 120 * 60 = 33, while 90 km/h would give 38.5 and
// is cut to 36. A negative speed counts as standing still.
TEST(GameCameraFormulas, ZoomGrowsFromMinSizeToMaxSizeAt120Kmh) {
    struct Case {
        int kmh;
        float minSize, size;
    };
    const Case cases[] = {{0, 18, 18}, {60, 18, 27}, {120, 18, 36}, {200, 18, 36}, {-10, 18, 18},
                          {0, 22, 22}, {60, 22, 33}, {90, 22, 36}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GameCamera::SizeForSpeed(c.kmh, c.minSize, 36.0f), c.size) << c.kmh << " " << c.minSize;
}

// The target lies 0.31 units ahead for each km/h: 100 km/h moves it from z 10 to 41. A height
// below zero is raised to 0, and one above is kept.
TEST(GameCameraFormulas, LookAheadAndSpeedMeasure) {
    EXPECT_EQ(GameCamera::LookAheadTarget({10, 2, 10}, {0, 0, 1}, 100), (Vector3{10, 2, 41}));
    EXPECT_EQ(GameCamera::LookAheadTarget({10, -5, 10}, {1, 0, 0}, 0), (Vector3{10, 0, 10})) << "height held at 0";
    // 0.4 m in a 0.02 s step is 20 m/s, 72 km/h; fractions are cut toward zero.
    EXPECT_EQ(GameCamera::Kmh({0, 0, 0}, {0, 0, 0.4f}, 0.02f), 72);
    EXPECT_EQ(GameCamera::Kmh({0, 0, 0}, {0, 0, 0.41f}, 0.02f), 73);
    // The distance is the straight length of the move, here 0.5, divided by the step passed in:
    // 0.5 / 0.005 is 100 m/s.
    EXPECT_EQ(GameCamera::Kmh({0, 0, 0}, {0.3f, 0, 0.4f}, 0.005f), 360) << "slow motion's short step";
}

// The rig with its orthographic camera and blur, a listener, and a car moved by hand.
class GameCameraTest : public ::testing::Test {
protected:
    // The car starts untagged so that a test decides when it can be found, and the blur starts
    // disabled so that OpenBlur can be seen to enable it.
    void SetUp() override {
        scene.BuildScene("rig", [&](Scene& s) {
            GameObject& rig = s.CreateObject("GameCamera");
            rig.SetTag("GameCamera");
            rig.transform().SetPosition({0, 0, -100});
            gameCamera = &rig.AddComponent<GameCamera>();
            GameObject& camObj = s.CreateObject("Camera", &rig);
            gameCamera->myCamera = &camObj.AddComponent<Camera>();
            gameCamera->blur = &camObj.AddComponent<BlurEffect>();
            gameCamera->blur->SetEnabled(false);
            gameCamera->audioListener = &s.CreateObject("Listener");
            car = &s.CreateObject("Car");
        });
    }
    // Six ticks give the pending FindPlayer call 0.12 s to run after the tag is set. Whatever must
    // hold from the first followed step, such as oldEffect, is set before this call.
    void StartFollowing() {
        car->SetTag("Player");
        gameCamera->Active();
        for (int i = 0; i < 6; ++i) scene.Tick(0.02);
        ASSERT_EQ(gameCamera->player.get(), car);
    }
    // One physics step with the car `step` metres further along its forward.
    void Drive(float step) {
        car->transform().SetPosition(car->transform().position() + car->transform().forward() * step);
        scene.Tick(0.02);
    }

    Scene scene;
    GameCamera* gameCamera = nullptr;
    GameObject* car = nullptr;
};

TEST_F(GameCameraTest, FindsThePlayerOnlyOnceTaggedAndStopsLooking) {
    gameCamera->Active();
    for (int i = 0; i < 10; ++i) scene.Tick(0.02);
    EXPECT_FALSE(gameCamera->player);
    EXPECT_TRUE(gameCamera->IsInvoking("FindPlayer"));
    EXPECT_EQ(gameCamera->ReferencePoint(), (Vector3{0, 0, -100}));
    StartFollowing();
    EXPECT_FALSE(gameCamera->IsInvoking("FindPlayer"));
}

TEST_F(GameCameraTest, FollowsWithLookAheadAndZoomsWithSpeed) {
    StartFollowing();
    for (int i = 0; i < 3; ++i) Drive(0.4f);  // 72 km/h
    EXPECT_EQ(gameCamera->kmh, 72);
    EXPECT_FLOAT_EQ(gameCamera->size, 18.0f + 18.0f / 120.0f * 72.0f);
    // Position and zoom are read before one more step because both ease from where they stood,
    // covering 0.02 of the remaining gap in a tick.
    const Vector3 before = gameCamera->transform().position();
    const float sizeBefore = gameCamera->myCamera->orthographicSize;
    Drive(0.4f);
    const Vector3 p = car->transform().position();
    const Vector3 goal = p + Vector3{0, 0, 72 * 0.31f};
    EXPECT_EQ(gameCamera->targetPosition, goal);
    const Vector3 expected = Vector3::Lerp(before, goal, 0.02f);
    EXPECT_NEAR(Vector3::Distance(gameCamera->transform().position(), expected), 0.0f, 1e-3f);
    EXPECT_NEAR(gameCamera->myCamera->orthographicSize, sizeBefore + (gameCamera->size - sizeBefore) * 0.02f, 1e-4f);
    EXPECT_EQ(gameCamera->audioListener->transform().position(), p) << "the listener sits on the car";
}

TEST_F(GameCameraTest, AStandingCarEasesTheZoomBackToMinSize) {
    StartFollowing();
    // Pushed out by hand so that there is something to ease. At 0.02 of the gap per tick, three
    // ticks bring 30 to about 29.3.
    gameCamera->myCamera->orthographicSize = 30.0f;
    for (int i = 0; i < 3; ++i) Drive(0.0f);
    EXPECT_EQ(gameCamera->kmh, 0);
    EXPECT_FLOAT_EQ(gameCamera->size, 18.0f);
    EXPECT_LT(gameCamera->myCamera->orthographicSize, 30.0f);
    EXPECT_GT(gameCamera->myCamera->orthographicSize, 18.0f);
    gameCamera->Reset();
    EXPECT_FLOAT_EQ(gameCamera->myCamera->orthographicSize, 18.0f) << "Reset snaps";
    gameCamera->SetPosition({5, 5, 5});
    EXPECT_EQ(gameCamera->transform().position(), (Vector3{5, 5, 5})) << "SetPosition does not smooth";
}

TEST_F(GameCameraTest, OldEffectSitsOnTheCarWithHeightHeldAtZero) {
    // This mode puts the rig on the car itself, with neither look-ahead nor easing, so one step
    // gives an exact position. A step of 0.5 in 0.02 s is 25 m/s, or 90 km/h.
    gameCamera->oldEffect = true;
    car->transform().SetPosition({50, -3, 50});
    StartFollowing();
    Drive(0.5f);
    EXPECT_EQ(gameCamera->transform().position(), (Vector3{50, 0, 50.5f}));
    EXPECT_EQ(gameCamera->kmh, 90) << "the zoom still follows the speed";
}

TEST_F(GameCameraTest, BlurFadesInTowardThreeAndStandsStillWhilePaused) {
    ServiceRef<CameraBlurApi> api(gameCamera);
    api->OpenBlur();
    EXPECT_TRUE(gameCamera->blur->enabled());
    EXPECT_TRUE(gameCamera->blurStart);
    scene.Tick(0.02);
    // The first tick covers 0.06 of the way from 0 to 3, which is 0.18. At that rate 200 more
    // ticks leave a gap of about 0.00001.
    EXPECT_NEAR(gameCamera->blur->blurSize, 3.0f * 0.06f, 1e-5f);
    for (int i = 0; i < 200; ++i) scene.Tick(0.02);
    EXPECT_NEAR(gameCamera->blur->blurSize, 3.0f, 1e-3f);
    // Reopening has to restart the size from 0, and a time scale of 0 must then add nothing; the
    // exact comparison below checks both.
    api->CloseBlur();
    api->OpenBlur();
    scene.time().timeScale = 0.0f;
    scene.Tick(0.02);
    EXPECT_EQ(gameCamera->blur->blurSize, 0.0f);
    api->CloseBlur();
    EXPECT_FALSE(gameCamera->blur->enabled());
    EXPECT_FALSE(gameCamera->blurStart);
}

TEST_F(GameCameraTest, ADestroyedCarStopsTheFollow) {
    StartFollowing();
    Drive(0.4f);
    scene.Destroy(*car);
    scene.Tick(0.02);
    // Read one tick after the Destroy, so a last move within that tick is allowed; from then on
    // the rig must stay put.
    const Vector3 rig = gameCamera->transform().position();
    scene.Tick(0.02);
    EXPECT_EQ(gameCamera->transform().position(), rig);
}

}  // namespace
}  // namespace brim

namespace brim {
namespace {

// The game's own rig over a car driven flat out; a 4.3-unit car on a 1280 x 720 screen.
class CameraViewTest : public ::testing::Test {
protected:
    static constexpr float CarLength = 4.3f;
    static constexpr float TopSpeed = 140.0f / 3.6f;  // faster than any car with turbo

    void SetUp() override {
        scene.BuildScene("view", [&](Scene& s) {
            gameCamera = &GameScene::BuildCameraRig(s);
            car = &s.CreateObject("Car");
            car->SetTag("Player");
        });
        gameCamera->Active();
        for (int i = 0; i < 6; ++i) scene.Tick(0.02);
        ASSERT_EQ(gameCamera->player.get(), car);
    }
    // The car's length on screen in pixels and how near its centre comes to an edge, as a
    // fraction of the screen.
    void Measure(float& lengthPx, float& edge) const {
        const Camera& cam = *gameCamera->myCamera;
        const Transform& t = car->transform();
        const Vector3 nose = cam.WorldToScreenPoint(t.position() + t.forward() * (CarLength / 2));
        const Vector3 tail = cam.WorldToScreenPoint(t.position() - t.forward() * (CarLength / 2));
        lengthPx = std::hypot(nose.x - tail.x, nose.y - tail.y);
        const Vector3 v = cam.WorldToViewportPoint(t.position());
        // Viewport coordinates run from 0 to 1, so the screen's centre gives 0.5, an edge 0 and a
        // point outside a negative value.
        edge = std::min({v.x, 1.0f - v.x, v.y, 1.0f - v.y});
    }

    Scene scene;
    GameCamera* gameCamera = nullptr;
    GameObject* car = nullptr;
};

TEST_F(CameraViewTest, AFastCarStaysLargeAndWellInsideTheScreen) {
    struct Course {
        const char* name;
        float turnDegreesPerSecond;
    };
    // The car is not put back between courses, so the 50 skipped steps (1 s) also cover the change
    // of turn. The tight turn is 1.8 degrees a step, a full circle every 4 s.
    for (const Course& course : {Course{"straight", 0.0f}, Course{"wide turn", 20.0f}, Course{"tight turn", 90.0f}}) {
        float shortest = 1e9f, nearestEdge = 1.0f;
        for (int step = 0; step < 1500; ++step) {
            Transform& t = car->transform();
            t.Rotate({0, course.turnDegreesPerSecond * 0.02f, 0});
            t.SetPosition(t.position() + t.forward() * (TopSpeed * 0.02f));
            scene.Tick(0.02);
            if (step < 50) continue;  // the rig catches up from standing
            float length = 0, edge = 0;
            Measure(length, edge);
            // Seen end-on a car is shortest: its length runs up the screen.
            shortest = std::min(shortest, length);
            nearestEdge = std::min(nearestEdge, edge);
        }
        // These limits bind the worst step, not the average. On 1280 x 720 a sixth is 213 pixels
        // from the sides and 120 from the top and bottom.
        EXPECT_GE(shortest, 58.0f) << course.name;
        EXPECT_GE(nearestEdge, 1.0f / 6.0f) << course.name;
    }
}

}  // namespace
}  // namespace brim

namespace brim {
namespace {

// The game's rig over a car, with a tower between the lens and the car and one beside it.
class CutawayTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.BuildScene("cutaway", [&](Scene& s) {
            GameCamera& rig = GameScene::BuildCameraRig(s);
            rig.transform().SetPosition({0, 0, 0});
            cutaway = rig.gameObject().GetComponent<CameraCutaway>();
            car = &s.CreateObject("Car");
            cutaway->player = car;
            // The lens looks down at 60 degrees from behind: 10 units back along the view a
            // 12-unit tower stands in the way.
            inTheWay = &Tower(s, {0, 0, -8});
            beside = &Tower(s, {25, 0, -8});
        });
        scene.Tick(0.02);
    }
    // The collider sits on the root and the renderer on a child, so hiding a tower has to lead
    // from the one to the other. The raised centre makes the collider span y 0 to 12.
    GameObject& Tower(Scene& s, const Vector3& at) {
        GameObject& root = s.CreateObject("WaterTower");
        root.transform().SetPosition(at);
        auto& box = root.AddComponent<BoxCollider>();
        box.size = {5, 12, 5};
        box.center = {0, 6, 0};
        GameObject& model = s.CreateObject("Model", &root);
        model.AddComponent<MeshRenderer>(Mesh::Box({5, 12, 5}), Material::Lit({1, 1, 1, 1}));
        return root;
    }
    static bool Drawn(GameObject& obj) { return obj.GetComponentInChildren<MeshRenderer>(true)->enabled(); }

    Scene scene;
    // Declared after the scene it is built from: members are constructed in this order and
    // destroyed in reverse.
    PhysicsWorld physics{scene};
    CameraCutaway* cutaway = nullptr;
    GameObject* car = nullptr;
    GameObject* inTheWay = nullptr;
    GameObject* beside = nullptr;
};

TEST_F(CutawayTest, SceneryInTheWayIsHiddenOnlyWhileItIsInTheWay) {
    scene.Tick(0.02);
    EXPECT_FALSE(Drawn(*inTheWay)) << "between the lens and the car";
    EXPECT_TRUE(Drawn(*beside));
    // The second tower spans x 22.5 to 27.5, so it now stands to the car as the first one did, and
    // the two swap.
    car->transform().SetPosition({25, 0, 0});
    scene.Tick(0.02);
    scene.Tick(0.02);
    EXPECT_TRUE(Drawn(*inTheWay)) << "shown again once the car has moved on";
    EXPECT_FALSE(Drawn(*beside));
    car->transform().SetPosition({-40, 0, 30});
    scene.Tick(0.02);
    EXPECT_TRUE(Drawn(*inTheWay));
    EXPECT_TRUE(Drawn(*beside));
}

// A crate lying on the tower's roof, right in the line of sight: the cast looks past things
// that move, so the tower under it is still cut away, and the crate itself stays drawn.
TEST_F(CutawayTest, SceneryRightBehindAMovableThingIsStillCutAway) {
    GameObject& crate = scene.CreateObject("Crate");
    // The crate fills y 12.0 to 12.4. At 60 degrees the line of sight from the car is at about z
    // -7 there, inside the crate's z range of -10.5 to -5.5, and meets the roof just below.
    crate.transform().SetPosition({0, 12.2f, -8});
    crate.AddComponent<BoxCollider>().size = {5, 0.4f, 5};
    // The Rigidbody is what makes the crate count as movable; being kinematic, it does not fall.
    crate.AddComponent<Rigidbody>().isKinematic = true;
    scene.CreateObject("Model", &crate).AddComponent<MeshRenderer>(Mesh::Box({5, 0.4f, 5}), Material::Lit({1, 1, 1, 1}));
    scene.Tick(0.02);
    scene.Tick(0.02);
    EXPECT_FALSE(Drawn(*inTheWay));
    EXPECT_TRUE(Drawn(crate)) << "what moves is never hidden";
    EXPECT_TRUE(Drawn(*beside));
}

}  // namespace
}  // namespace brim
