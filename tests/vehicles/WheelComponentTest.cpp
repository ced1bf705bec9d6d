/*
 * Checks single wheels of the test car: how they read the surface, stop measuring off screen,
 * place their model, and lay trails and skid marks. Most tests let the car settle on a road and
 * then change one thing, such as the tag of the road tiles or the position of the car. Surfaces
 * and trails follow from running steps, while braking and skidding are set by calling UpdateWheel
 * directly, which is why the car's controller is switched off.
 */
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "tests/vehicles/CarFixture.h"

namespace brim {
namespace {

using testkit::CarFixture;

class WheelComponentTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        Road();
        Car();
        controller->SetEnabled(false);
        // 30 steps of 0.02 s give the suspension 0.6 s to settle.
        Steps(30);
    }
    // Finds the tiles by the tag they carry now, so the new tag has to be stored for the next
    // call. The step at the end lets the wheels measure the ground again.
    void Retag(const std::string& tag) {
        for (GameObject* t : scene.FindGameObjectsWithTag(tile)) t->SetTag(tag);
        tile = tag;
        Steps(1);
    }
    std::string tile = "Road";
};

TEST_F(WheelComponentTest, TheSuspensionHitReadsTheSurfaceFromTheColliderTag) {
    Wheel& w = WheelAt(0, true);
    EXPECT_TRUE(w.isGrounded);
    EXPECT_EQ(w.OnWhat, Wheel::OnRoad);
    // Measured from the wheel's centre down to the road's top, as the suspension sees it.
    EXPECT_NEAR(w.suspensionDistance, w.transform().position().y, 1e-3f);
    struct Case {
        const char* tag;
        int surface;
    };
    // The order of the rows matters: River sets no surface of its own, so it has to follow
    // Sandbeach for OnDesert to be the value that stays.
    const Case cases[] = {{"Lawn", Wheel::OnLawn},     {"Mountain", Wheel::OnLawn}, {"Desert", Wheel::OnDesert},
                          {"Sandbeach", Wheel::OnDesert}, {"River", Wheel::OnDesert}, {"Road", Wheel::OnRoad}};
    for (const Case& c : cases) {
        Retag(c.tag);
        EXPECT_EQ(w.OnWhat, c.surface) << c.tag << " (River keeps what was there)";
    }
    car->transform().SetPosition({0, 30, 0});
    // Without gravity the car stays at height 30, out of reach of the road, while the steps run.
    body->useGravity = false;
    Steps(2);
    EXPECT_FALSE(w.isGrounded);
    EXPECT_EQ(w.OnWhat, Wheel::OnSky);
}

// Builds its own scene: the camera has to exist before the car.
class WheelVisibilityTest : public CarFixture {};

TEST_F(WheelVisibilityTest, OffScreenWheelsStopMeasuringUntilTheNextCheck) {
    // The main camera exists before the car, as in the game scene; it starts looking away.
    GameObject& cam = scene.CreateObject("Camera");
    cam.SetTag("MainCamera");
    // 500 units to the side and unrotated, so the car near the origin is outside the view.
    cam.transform().SetPosition({500, 5, -30});
    cam.AddComponent<Camera>();
    Road();
    Car();
    controller->SetEnabled(false);
    Wheel& w = WheelAt(0, true);
    Steps(30);
    EXPECT_TRUE(w.visible) << "visible until the first check after 1 s";
    EXPECT_EQ(w.OnWhat, Wheel::OnRoad);
    // Together with the 30 steps before, this makes 55 steps or 1.1 s, just past the first check
    // at 1 s.
    Steps(25);
    EXPECT_FALSE(w.visible);
    for (GameObject* t : scene.FindGameObjectsWithTag("Road")) t->SetTag("Lawn");
    Steps(5);
    EXPECT_EQ(w.OnWhat, Wheel::OnRoad) << "off screen the surface keeps its last value";
    cam.transform().SetPosition({0, 5, -30});
    // 50 steps are a full second, enough to include the next visibility check. The tiles were
    // tagged Lawn before, so the wheel reads that surface once it measures again.
    Steps(50);
    EXPECT_TRUE(w.visible);
    EXPECT_EQ(w.OnWhat, Wheel::OnLawn);
}

TEST_F(WheelComponentTest, ModelSitsOneRadiusAboveTheGround) {
    Wheel& w = WheelAt(1, false);
    GameObject& model = scene.CreateObject("Model", &w.gameObject());
    w.wheelModel = &model;
    Steps(1);
    // The top of the road is at height 0, so the model's height equals the wheel radius.
    EXPECT_NEAR(model.transform().position().y, w.wheelCollider->radius, 0.01f);
    EXPECT_NEAR(model.transform().position().x, w.transform().position().x, 1e-4f);
}

TEST_F(WheelComponentTest, SurfaceTrailsChangeOnlyWithTheSurface) {
    GameObject& lawnTrail = scene.CreateTemplate("Grass");
    // The unusual rotation shows whether the trail keeps its template's rotation instead of taking
    // over the wheel's.
    lawnTrail.transform().SetRotation(Quaternion::Euler(270, 0, 0));
    GameObject& dust = scene.CreateTemplate("Dust");
    Wheel& w = WheelAt(1, true);
    w.lawnTrail_Template = &lawnTrail;
    w.desertTrail_Template = &dust;
    Retag("Lawn");
    ASSERT_TRUE(w.nowTrail);
    GameObject* grass = w.nowTrail.get();
    EXPECT_EQ(grass->parent(), &w.gameObject());
    EXPECT_LT(Quaternion::Angle(grass->transform().rotation(), lawnTrail.transform().rotation()), 0.01f);
    Steps(10);
    EXPECT_EQ(w.nowTrail.get(), grass) << "no new trail without a change";
    Retag("Desert");
    ASSERT_TRUE(w.nowTrail);
    EXPECT_EQ(w.nowTrail->name, "Dust(Clone)");
    EXPECT_EQ(grass->parent(), nullptr) << "the old trail stays behind";
    // Taken while the old trail still exists; after it is destroyed the plain pointer could no
    // longer be used for the check.
    Ref<GameObject> old(grass);
    Retag("Road");
    EXPECT_FALSE(w.nowTrail) << "no trail on the road";
    Steps(60);
    EXPECT_FALSE(old) << "dropped trails go after a second";
}

TEST_F(WheelComponentTest, SkidsWhenSteeringAboveFiftyForAQuarterSecond) {
    Wheel& w = WheelAt(0, false);
    w.visible = false;  // off screen nothing is measured, so the test sets the ground itself
    w.isGrounded = true;
    struct Case {
        float wait, speed, steer;
        bool grounded, skid;
    };
    // The rows are one continuous sequence, each starting from the state the last one left. Rows
    // two and three add up to 0.3 s of steering, past the 0.25 s needed. The seventh row skids
    // without any wait because the clock kept running during the 0.5 s in the air.
    const Case cases[] = {
        {0.0f, 60, 0, true, false},   // straight above 50: the clock restarts
        {0.2f, 60, 5, true, false},   // steering, but only for 0.2 s
        {0.1f, 60, 5, true, true},    // past a quarter second: skidding
        {0.1f, 40, 5, true, true},    // keeps skidding down to 30
        {0.1f, 29, 5, true, false},   // below 30: over
        {0.5f, 60, 5, false, false},  // never in the air
        {0.0f, 60, 5, true, true},
        {0.0f, 60, 0, true, false},   // straightening ends it
    };
    for (const Case& c : cases) {
        // Adding 0.5 rounds to the nearest step count; a quotient slightly under 5 would otherwise
        // be cut to 4.
        Steps(static_cast<int>(c.wait / 0.02f + 0.5f));
        w.isGrounded = c.grounded;
        w.UpdateWheel(true, c.speed, c.steer);
        EXPECT_EQ(w.isSkid, c.skid) << c.wait << " " << c.speed << " " << c.steer;
        EXPECT_TRUE(w.isBrake);
    }
}

TEST_F(WheelComponentTest, BrakingOnScreenLaysASkidMarkAndSqueals) {
    GameObject& mark = scene.CreateTemplate("SkidMark");
    Wheel& w = WheelAt(1, true);
    w.wheelTrail_Template = &mark;
    w.brakeSound = AudioClip::FromSamples("squeal", std::vector<std::int16_t>(800, 1000), 1, 8000);
    // Speed 10 without steering is far from a skid, so the mark and the sound come from braking
    // alone.
    w.UpdateWheel(true, 10, 0);
    Steps(1);
    ASSERT_TRUE(w.wheelTrail);
    ASSERT_TRUE(w.brake_AudioSource);
    EXPECT_TRUE(w.brake_AudioSource->loop);
    EXPECT_FLOAT_EQ(w.brake_AudioSource->volume, 0.05f);
    EXPECT_EQ(w.wheelTrail->parent(), &w.gameObject());
    // The wheel clears its own references when braking ends, so these follow the mark and the
    // sound beyond that point.
    Ref<GameObject> laid(w.wheelTrail.get());
    Ref<GameObject> sound(&w.brake_AudioSource->gameObject());
    Steps(5);
    EXPECT_EQ(w.wheelTrail.get(), laid.get()) << "one mark per braking";
    w.UpdateWheel(false, 10, 0);
    Steps(1);
    EXPECT_FALSE(w.wheelTrail);
    ASSERT_TRUE(laid);
    EXPECT_EQ(laid->parent(), nullptr);
    EXPECT_FALSE(sound) << "the squeal stops";
    // 9 s after the release the mark must still be there; the 60 steps after that bring it to
    // about 10.2 s, past its end.
    Steps(9 * 50);
    EXPECT_TRUE(laid);
    Steps(60);
    EXPECT_FALSE(laid) << "the mark fades after 10 s";
    // A wrecked car's wheels let go of their mark and sound at once.
    w.UpdateWheel(true, 10, 0);
    Steps(1);
    ASSERT_TRUE(w.wheelTrail);
    // No step runs between this call and the checks, so the release has to happen within the call
    // itself.
    controller->BeDestroy();
    EXPECT_FALSE(w.wheelTrail);
    EXPECT_FALSE(w.brake_AudioSource);
}

}  // namespace
}  // namespace brim
