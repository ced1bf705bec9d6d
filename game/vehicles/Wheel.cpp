/*
 * Turns a wheel's speed, steering, braking and ground contact into a placed wheel model, skid
 * marks, surface trails and squeal. UpdateWheel only sets isSkid and isBrake; Update reads them
 * each frame, after ReadGround has refreshed isGrounded and OnWhat. Visibility is retested once a
 * second, and an off-screen wheel skips the ground and model work and lets go of its effects. The
 * Ref to each attached effect doubles as its "already running" flag, so the show and stop methods
 * can be called every frame.
 */
#include "game/vehicles/Wheel.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioManager.h"
#include "game/vehicles/SimpleCarController.h"

namespace brim {

namespace {
constexpr float kSkidStartSpeed = 50.0f;
constexpr float kSkidEndSpeed = 30.0f;
constexpr float kSkidDelay = 0.25f;
constexpr double kSkidMarkLife = 10.0;
constexpr double kTrailLife = 1.0;
}  // namespace

// The screen rectangle is taken once here. Without a main camera CheckVisible returns early, so
// visible keeps its initial true.
void Wheel::Awake() {
    GameObject& root = transform().root().gameObject();
    controller_ = root.GetComponent<SimpleCarController>();
    rigidbody_ = controller_ ? controller_->gameObject().GetComponent<Rigidbody>() : nullptr;
    mainCamera_ = Camera::Main(scene());
    if (mainCamera_)
        screenRect = {0.0f, 0.0f, static_cast<float>(mainCamera_->pixelWidth()),
                      static_cast<float>(mainCamera_->pixelHeight())};
    InvokeRepeating("CheckVisible", 1.0, 1.0, [this] { CheckVisible(); });
}

void Wheel::CheckVisible() {
    if (!mainCamera_) return;
    const Vector3 p = mainCamera_->WorldToScreenPoint(transform().position());
    visible = screenRect.Contains(p.x, p.y);
}

// Starting a skid takes more than 50 in speed and steering held past the delay, while an existing
// skid lasts down to 30, so it doesn't flicker around one threshold. The isGrounded used here is
// the one ReadGround last stored.
void Wheel::UpdateWheel(bool brake, float currentVelocity, float currentSteerAngle) {
    const float s = std::fabs(currentVelocity);
    const float t = static_cast<float>(time().time);
    if (s > kSkidStartSpeed) {
        if (currentSteerAngle == 0.0f) {
            // Driving straight at speed keeps moving this time forward, so the delay counts from
            // the last straight moment: straight at 10.0 s, then steering, gives no skid at 10.2 s
            // but one at 10.3 s.
            skidActiveTime = t;
            isSkid = false;
        } else if (isGrounded && !isSkid && t - skidActiveTime > kSkidDelay) {
            isSkid = true;
        }
    }
    if (isSkid && (s < kSkidEndSpeed || currentSteerAngle == 0.0f)) isSkid = false;
    if (!isGrounded) isSkid = false;
    isBrake = brake;
}

void Wheel::Update() {
    if (visible) {
        ReadGround();
        if (wheelModel) PlaceModel();
    }
    // Testing visible again matters because isGrounded keeps its old value while ReadGround is
    // skipped.
    if (visible && isGrounded && (isBrake || isSkid)) {
        ShowSkidMark();
        PlaySqueal();
    } else {
        DetachSkidMark();
        StopSqueal();
    }
    UpdateSurfaceTrail();
}

void Wheel::ReadGround() {
    // The suspension's ray of the last step says where the ground is; a second ray per
    // frame would cost as much again.
    WheelCollider* wc = wheelCollider.get();
    WheelHit hit;
    if (!wc || !wc->GetGroundHit(hit) || !hit.collider) {
        isGrounded = false;
        OnWhat = OnSky;
        return;
    }
    isGrounded = true;
    // Projected on the wheel's up axis, so sideways offset of the contact point doesn't lengthen
    // the distance.
    suspensionDistance = Vector3::Dot(transform().position() - hit.point, transform().up());
    const std::string& tag = hit.collider->tag();
    // A tag outside these five leaves OnWhat as it was.
    if (tag == "Road") OnWhat = OnRoad;
    else if (tag == "Lawn" || tag == "Mountain") OnWhat = OnLawn;
    else if (tag == "Desert" || tag == "Sandbeach") OnWhat = OnDesert;
}

// On the ground the drop leaves one radius above the contact: a measured distance of 0.8 with
// radius 0.3 moves the model down by 0.5.
void Wheel::PlaceModel() {
    WheelCollider* wc = wheelCollider.get();
    if (!wc) return;
    const Vector3 p = transform().position();
    // Straight down in world space, by the measured or the resting suspension.
    const float drop = isGrounded ? suspensionDistance - wc->radius : wc->radius - wc->suspensionDistance - wc->center.y;
    wheelModel->transform().SetPosition(p - Vector3(0.0f, drop, 0.0f));
}

void Wheel::ShowSkidMark() {
    // One mark at a time: while it is attached, further calls in the same skid change nothing.
    if (!wheelTrail_Template || wheelTrail) return;
    wheelTrail = &scene().Instantiate(*wheelTrail_Template, transform().position(), transform().rotation(), &gameObject());
}

void Wheel::DetachSkidMark() {
    if (!wheelTrail) return;
    // Left lying on the ground, it fades out of the scene later.
    wheelTrail->transform().SetParent(nullptr);
    scene().Destroy(*wheelTrail, kSkidMarkLife);
    // Clearing the reference lets the next skid create a fresh mark while this one waits out its
    // delay.
    wheelTrail = nullptr;
}

void Wheel::PlaySqueal() {
    if (brakeSound.empty() || brake_AudioSource) return;
    brake_AudioSource = &AudioManager::PlayAudioClip_LoopAsChild(brakeSound, transform(), 10.0f, 0.05f, 1.0f);
}

void Wheel::StopSqueal() {
    if (!brake_AudioSource) return;
    // The source's whole game object goes, not just the component.
    scene().Destroy(brake_AudioSource->gameObject());
    brake_AudioSource = nullptr;
}

void Wheel::DropTrail() {
    if (!nowTrail) return;
    nowTrail->transform().SetParent(nullptr);
    scene().Destroy(*nowTrail, kTrailLife);
    nowTrail = nullptr;
}

void Wheel::UpdateSurfaceTrail() {
    if (!visible) {
        DropTrail();
        return;
    }
    if (OnWhat == OnWhat_Old) return;
    OnWhat_Old = OnWhat;
    // The old surface's trail is released before the new one is chosen, so a surface without a
    // template, such as road or sky, ends with none.
    DropTrail();
    GameObject* tmpl = nullptr;
    if (OnWhat == OnDesert) tmpl = desertTrail_Template.get();
    else if (OnWhat == OnLawn) tmpl = lawnTrail_Template.get();
    if (!tmpl) return;
    // The trail keeps its template's rotation instead of taking the wheel's.
    nowTrail = &scene().Instantiate(*tmpl, transform().position(), tmpl->transform().rotation(), &gameObject());
}

// Unparenting the mark keeps it in the scene if the wheel's object is destroyed afterwards.
void Wheel::BeDestroy() {
    DetachSkidMark();
    StopSqueal();
}

}  // namespace brim
