/*
 * Moves the rig after the car in fixed steps and derives the zoom from how far the car went in
 * each. Active starts a search that repeats until FindPlayer gets a car; until there is one,
 * FixedUpdate does nothing. A step first places the rig, then CalculateSpeed measures the new
 * speed and eases the lens towards its size. The blur runs apart from this, in LateUpdate.
 */
#include "game/hud/GameCamera.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"

namespace brim {

void GameCamera::Active() {
    minSize = StartSize;
    InvokeRepeating("FindPlayer", 0.1, 0.1, [this] { FindPlayer(); });
}

void GameCamera::FindPlayer() {
    GameObject* car = scene().FindWithTag("Player");
    if (!car) return;
    player = car;
    // Starts the speed measurement at the car's own position; from a stale point the first step
    // could read as a huge speed.
    oldPosition = car->transform().position();
    CancelInvoke("FindPlayer");
}

void GameCamera::Reset() {
    if (myCamera) myCamera->orthographicSize = StartSize;
}

void GameCamera::SetPosition(const Vector3& position) { transform().SetPosition(position); }

void GameCamera::OpenBlur() {
    if (blur) {
        blur->blurSize = 0.0f;
        blur->SetEnabled(true);
    }
    blurStart = true;
}

void GameCamera::CloseBlur() {
    if (blur) {
        blur->blurSize = 0.0f;
        blur->SetEnabled(false);
    }
    blurStart = false;
}

Vector3 GameCamera::ReferencePoint() const {
    if (player) return player->transform().position();
    return transform().position();
}

float GameCamera::SizeForSpeed(int speedKmh, float lo, float hi) {
    // With limits 18 and 36, 60 km/h gives 18 + 0.15 * 60 = 27, and from 120 km/h on the size
    // stays at 36.
    const float s = lo + (lo / ZoomSpeed) * static_cast<float>(speedKmh);
    if (s > hi) return hi;
    if (s < lo) return lo;
    return s;
}

Vector3 GameCamera::LookAheadTarget(const Vector3& carPosition, const Vector3& carForward, int speedKmh) {
    Vector3 target = carPosition + carForward * (static_cast<float>(speedKmh) * LookAhead);
    if (target.y < 0.0f) target.y = 0.0f;
    return target;
}

int GameCamera::Kmh(const Vector3& from, const Vector3& to, float stepTime) {
    if (stepTime <= 0.0f) return 0;
    // Metres per second times 3.6, with the fraction cut off: 0.11 units in 0.02 s is 5.5 m/s or
    // 19.8 km/h, and returns 19.
    return static_cast<int>((1.0f / stepTime) * Vector3::Distance(from, to) * 3.6f);
}

Vector3 GameCamera::KeepInView(const Vector3& rig, const Vector3& car, const Vector3& right, const Vector3& up,
                               float halfHeight, float aspect) {
    // The rig moves on the ground: find the ground direction whose move shifts the picture up.
    Vector3 ahead{up.x, 0.0f, up.z};
    const float aheadUp = Vector3::Dot(ahead, up);
    const Vector3 side{right.x, 0.0f, right.z};
    const float sideRight = Vector3::Dot(side, right);
    // When up is vertical no ground move can shift the picture up, and the divisions below would
    // be by nearly zero.
    if (aheadUp < 1e-4f || sideRight < 1e-4f) return rig;
    const Vector3 d = car - rig;
    const float x = Vector3::Dot(d, right), y = Vector3::Dot(d, up);
    const float limY = halfHeight * KeepInViewFraction, limX = halfHeight * aspect * KeepInViewFraction;
    const float overX = x - Mathf::Clamp(x, -limX, limX), overY = y - Mathf::Clamp(y, -limY, limY);
    // Each overshoot is divided by how far its ground vector shifts the picture: with up = (0,
    // 0.6, 0.8), aheadUp is 0.64, so an overY of 3.2 moves the rig 5 * 0.8 = 4 units in z. Within
    // the limits both overshoots are 0 and the rig stays put.
    return rig + side * (overX / sideRight) + ahead * (overY / aheadUp);
}

void GameCamera::FixedUpdate() {
    if (player) FollowPlayer();
}

void GameCamera::FollowPlayer() {
    const Transform& car = player->transform();
    const Vector3 p = car.position();
    if (oldEffect) {
        targetPosition = p;
        if (targetPosition.y < 0.0f) targetPosition.y = 0.0f;
        transform().SetPosition(targetPosition);
    } else {
        // The look-ahead uses the speed of the step before.
        targetPosition = LookAheadTarget(p, car.forward(), kmh);
        Vector3 rig = Vector3::Lerp(transform().position(), targetPosition, time().deltaTime * followSpeed);
        // The smoothing lags behind a fast car: never so far that it nears the screen's edge.
        if (const Camera* cam = myCamera.get(); cam && cam->orthographic && cam->pixelHeight() > 0) {
            const Transform& lens = cam->transform();
            rig = KeepInView(rig, p, lens.right(), lens.up(), cam->orthographicSize, cam->aspect());
        }
        transform().SetPosition(rig);
    }
    if (audioListener) audioListener->transform().SetPosition(p);
    CalculateSpeed();
}

void GameCamera::CalculateSpeed() {
    const Vector3 p = player->transform().position();
    const float dt = time().deltaTime;
    // Has to read oldPosition before the next line overwrites it, or the distance would come out
    // as 0.
    kmh = Kmh(oldPosition, p, dt);
    oldPosition = p;
    size = SizeForSpeed(kmh, minSize, maxSize);
    if (myCamera) myCamera->orthographicSize = Mathf::Lerp(myCamera->orthographicSize, size, dt);
}

void GameCamera::LateUpdate() {
    if (blurStart && blur) blur->blurSize = Mathf::Lerp(blur->blurSize, BlurTarget, time().deltaTime * 3.0f);
}

}  // namespace brim
