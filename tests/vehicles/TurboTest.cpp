/*
 * Checks the turbo button, the extra torque it gives the car, and the particles and sound that go
 * with it. Speed decides when the button shows and when a turbo ends, so the tests set the body's
 * velocity by hand and let the scene tick. SetUp builds the button alone and adds the car in a
 * second step, so the button starts without a car and has to pick it up later.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioController.h"
#include "game/vehicles/SimpleCarController.h"
#include "game/vehicles/TurboButton.h"
#include "game/vehicles/TurboEffect.h"

namespace brim {
namespace {

// 4410 mono samples at 44100 Hz make a clip of 0.1 s in memory, so the tests need no sound files.
AudioClip Tone(const char* name) { return AudioClip::FromSamples(name, std::vector<std::int16_t>(4410, 1000), 1, 44100); }

// A floating player car whose speed the test sets, its turbo effect, and the turbo button.
class TurboTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Provide<Input>(&input);
        scene.BuildScene("turbo", [&](Scene& s) {
            GameObject& button = s.CreateObject("TurboButton");
            turbo = &button.AddComponent<TurboButton>();
        });
        Frame();
        EXPECT_FALSE(turbo->mySimpleCarController) << "no player car yet";
        // Without a car the call must leave the turbo off.
        turbo->StartTurbo();
        EXPECT_FALSE(turbo->isTurboing);
        scene.BuildScene("car", [&](Scene& s) {
            GameObject& car = s.CreateObject("PlayerCar");
            car.transform().SetPosition({0, 100, 0});
            car.AddComponent<BoxCollider>().size = {2, 1, 4};
            body = &car.AddComponent<Rigidbody>();
            body->useGravity = false;
            controller = &car.AddComponent<SimpleCarController>();
            controller->maxMotorTorque = 500.0f;
            controller->downForce = 0;
            effect = &car.AddComponent<TurboEffect>();
            effect->turboStartSound = Tone("TurboStart");
            effect->turboSound = Tone("TurboLoop");
            GameObject& flame = s.CreateObject("Flame", &car);
            effect->mainTurboParticle = &flame.AddComponent<ParticleSystem>();
            // Neither particle system may start by itself; otherwise the later isPlaying checks
            // would pass without the turbo.
            effect->mainTurboParticle->playOnAwake = false;
            GameObject& burst = s.CreateObject("Burst", &car);
            effect->turboParticles.push_back(&burst.AddComponent<ParticleSystem>());
            effect->turboParticles[0]->playOnAwake = false;
            controller->turboEffect = effect;
            car.SetTag("Player");
        });
        Frame();
    }
    void Frame() {
        input.BeginFrame();
        scene.Tick(0.02);
    }
    // Holds the car at `speed` for a few checks of the button.
    void Speed(float speed) {
        // Eight frames of 0.02 s make 0.16 s, longer than the 0.1 s within which the button is
        // expected to react. The velocity is set again before each frame so that nothing in the
        // tick can make it drift.
        for (int i = 0; i < 8; ++i) {
            body->SetVelocity({0, 0, speed});
            Frame();
        }
        ASSERT_NEAR(controller->CurrentSpeed(), speed, 1e-3f);
    }
    // Press and release go into separate frames, so one tick sees the key down and it is up again
    // before the next press.
    void PressQ() {
        input.Enqueue(InputEvent::KeyEvent(InputEvent::Type::KeyDown, Key::Q));
        Frame();
        input.Enqueue(InputEvent::KeyEvent(InputEvent::Type::KeyUp, Key::Q));
        Frame();
    }

    Input input;
    Scene scene;
    // Declared after the scene it is attached to, so it is destroyed first.
    PhysicsWorld physics{scene};
    TurboButton* turbo = nullptr;
    Rigidbody* body = nullptr;
    SimpleCarController* controller = nullptr;
    TurboEffect* effect = nullptr;
};

TEST_F(TurboTest, TheButtonFindsThePlayerAndTriplesTheTorqueUntil58) {
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(turbo->mySimpleCarController.get(), controller) << "picked up within 0.1 s";
    Speed(20.0f);
    PressQ();
    EXPECT_TRUE(turbo->isTurboing);
    EXPECT_FALSE(turbo->isShow);
    EXPECT_FALSE(turbo->gameObject().activeSelf());
    // Three times the 500 set in SetUp.
    EXPECT_FLOAT_EQ(controller->CurrentMotorTorque(), 1500.0f);
    Speed(58.0f);
    EXPECT_TRUE(turbo->isTurboing) << "58 exactly keeps the turbo";
    Speed(58.1f);
    EXPECT_FALSE(turbo->isTurboing);
    EXPECT_FLOAT_EQ(controller->CurrentMotorTorque(), 500.0f);
    // The two limits differ: a turbo ends above 58, but the button returns only below 40. At 40
    // the turbo is already over and the button still hidden, which is the state the next key press
    // needs.
    Speed(40.0f);
    EXPECT_FALSE(turbo->isShow) << "40 exactly does not bring the button back";
    PressQ();
    EXPECT_FALSE(turbo->isTurboing) << "Q does nothing while the button is hidden";
    Speed(39.9f);
    EXPECT_TRUE(turbo->isShow);
    EXPECT_TRUE(turbo->gameObject().activeSelf());
}

TEST_F(TurboTest, FastCarsHideTheButtonWithoutATurboAndActiveBringsItBack) {
    // Above 58 the button hides even though no turbo was started.
    Speed(59.0f);
    EXPECT_FALSE(turbo->isShow);
    EXPECT_FALSE(turbo->isTurboing);
    turbo->isTurboing = true;  // left over from a car destroyed mid-turbo
    // Active() has to clear the leftover flag as well as show the button, or the next car would
    // begin with a turbo marked as running.
    turbo->Active();
    EXPECT_TRUE(turbo->isShow);
    EXPECT_FALSE(turbo->isTurboing);
}

TEST_F(TurboTest, TheEffectRunsWithTheTurboAndItsLoopFadesOut) {
    Speed(10.0f);
    turbo->StartTurbo();
    EXPECT_TRUE(effect->isPlaying);
    EXPECT_TRUE(effect->mainTurboParticle->isPlaying());
    EXPECT_TRUE(effect->turboParticles[0]->isPlaying());
    ASSERT_TRUE(effect->turboAudioController);
    // The Ref turns false when the object is destroyed, so the end of the loop can be checked
    // after the effect has let go of it.
    Ref<GameObject> loop = &effect->turboAudioController->gameObject();
    AudioSource* source = loop->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    // A fade-in would show only after an update, so the volume is read again one frame later.
    Frame();
    EXPECT_FLOAT_EQ(source->volume, 0.5f) << "the loop starts at its full volume";

    turbo->StopTurbo();
    EXPECT_FALSE(effect->isPlaying);
    EXPECT_FALSE(effect->mainTurboParticle->isEmitting());
    // Restarted while the old loop still fades: that loop is kept, no second one starts.
    turbo->StartTurbo();
    EXPECT_EQ(&effect->turboAudioController->gameObject(), loop.get());
    // 30 frames are 0.6 s, just past the half second of the fade. Starting the turbo again did not
    // stop that fade, so the loop ends although the turbo was restarted.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(loop) << "faded out within half a second and removed";
    EXPECT_FALSE(effect->turboAudioController);
}

}  // namespace
}  // namespace brim
