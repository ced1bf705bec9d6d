/*
 * Flies a helicopter to the camera rig and keeps it there. Active switches it on, places it and
 * starts the rotor loop; Unactive switches it off, and OnDisable removes the sound. In between,
 * FixedUpdate runs four steps whose order matters: the turn sets the heading that the move
 * follows, the move updates currentSpeed, which the tilt reads, and the bobbing comes last to set
 * the height.
 */
#include "game/spawning/Helicopter.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Noise.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/world/MyRandom.h"

namespace brim {

namespace {
// Eases an angle from 0 toward `to` by `t`, like interpolating Euler angles.
float TiltAngle(float to, float t) { return Mathf::LerpAngle(0.0f, to, t); }
}  // namespace

void Helicopter::Awake() {
    // The follow points stay where the scene put them in the world, whatever the body does.
    if (GameObject* root = followPointRoot.get()) root->transform().SetParent(nullptr, true);
    FindTarget();
}

void Helicopter::OnDisable() {
    if (GameObject* audio = rotorAudio_.get()) scene().Destroy(*audio);
    // Cleared so that the next Active, which starts a loop only when this is empty, makes a new
    // one.
    rotorAudio_ = nullptr;
}

void Helicopter::FindTarget() { target = scene().FindWithTag("GameCamera"); }

void Helicopter::Active() {
    gameObject().SetActive(true);
    if (!target) FindTarget();
    if (GameObject* t = target.get())
        transform().SetPosition(t->transform().position() + MyRandom::SpheresSideRandomPoint2D(EntryDistance));
    // Started here rather than while the object is being switched on: an object made then
    // would keep this component out of the frame loop.
    if (rotorSound && !rotorAudio_)
        rotorAudio_ = &AudioManager::PlayAudioClip_LoopAsChild(rotorSound, transform(), 30.0f, 1.0f).gameObject();
}

void Helicopter::Unactive() { gameObject().SetActive(false); }

// With a top speed of 30 and a stop distance of 10, the result is 0 up to 10 units, 15 at 15 units
// and 30 from 20 units on. A stop distance of 0 is handled first because the slope divides by it.
float Helicopter::TargetSpeed(float d, float top, float stopAt) {
    if (stopAt <= 0.0f) return d > 0.0f ? top : 0.0f;
    return Mathf::Clamp((top / stopAt) * std::max(d - stopAt, 0.0f), 0.0f, top);
}

void Helicopter::FixedUpdate() {
    const float dt = time().deltaTime;
    LookAtTarget(dt);
    MoveToTarget(dt);
    SimulationAnimation(dt);
    UpDown();
}

// The sign of the cross product's y tells which side the target is on. Since the vector is
// normalized, the turn is at most rotateSpeed * dt and does not grow with distance.
void Helicopter::LookAtTarget(float dt) {
    if (!target) return;
    const Vector3 v = target->transform().position() - transform().position();
    const Vector3 c = Vector3::Cross(transform().forward(), v).normalized();
    transform().Rotate({0.0f, c.y * dt * rotateSpeed, 0.0f});
}

// Measures distance horizontally, because UpDown alone decides the height. Movement follows the
// current heading and not direction, so the helicopter flies a curve while it is still turning.
void Helicopter::MoveToTarget(float dt) {
    if (!target) return;
    const Vector3 me = transform().position(), to = target->transform().position();
    const Vector3 h{to.x - me.x, 0.0f, to.z - me.z};
    direction = h.normalized();
    distance = h.magnitude();
    targetSpeed = TargetSpeed(distance, maxSpeed, stopMoveMinDistance);
    // Steps by a fixed amount, 1 unit of speed for dt = 0.02, so the speed hovers around
    // targetSpeed and does not settle exactly on it.
    currentSpeed += (currentSpeed < targetSpeed ? Acceleration : -Acceleration) * dt;
    currentSpeed = Mathf::Clamp(currentSpeed, 0.0f, maxSpeed);
    transform().SetPosition(me + transform().forward() * (currentSpeed * dt));
}

void Helicopter::SimulationAnimation(float dt) {
    GameObject* body = model.get();
    if (!body || !target) return;
    const Vector3 w = target->transform().position() - body->transform().position();
    const Vector3 e = Vector3::Cross(body->transform().forward(), w).normalized();
    // The blend starts from 0 on each call, so t scales the tilt and does not build it up: at dt =
    // 0.02, t is 0.5 and a speed of 30 gives a pitch of 15.
    const float t = std::min(TiltRate * dt, 1.0f);
    const float pitch = TiltAngle(Mathf::Clamp(currentSpeed, -MaxTilt, MaxTilt), t);
    const float roll = TiltAngle(e.y * Mathf::Clamp(-currentSpeed, -MaxTilt, MaxTilt), t);
    body->transform().SetLocalEulerAngles({pitch, 0.0f, roll});
}

void Helicopter::UpDown() {
    const float n = PerlinNoise2D(static_cast<float>(time().time) * xScale, 0.0f);
    Vector3 p = transform().position();
    // Computed from flyHeight and not from the current height, so the bobbing cannot drift. With a
    // scale of 1, noise from 0 to 1 spans 20 to 21 either way; reverse mirrors the motion.
    p.y = reverse ? flyHeight + 1.0f - heightScale * n : flyHeight + heightScale * n;
    transform().SetPosition(p);
}

}  // namespace brim
