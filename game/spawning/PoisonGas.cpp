/*
 * Shrinks and drifts the circle in each fixed step, then hands its position and radius to the
 * volume, which starts and stops the cars' poison. SetPosionGasPosition has to come before Active:
 * it places the circle and derives the fog's tiling rate, while Active derives the shrink speed
 * and starts the named timers that Reset cancels. Scale, radius and fog tiling all follow from
 * nowSize, so a change to it moves the picture and the poison edge together.
 */
#include "game/spawning/PoisonGas.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/match/GameResetSystem.h"
#include "game/spawning/SafePoint.h"
#include "game/vehicles/CarServices.h"
#include "game/world/MyRandom.h"

namespace brim {

Transform& PoisonGas::circle() {
    if (!myTransform) myTransform = &transform();
    return *myTransform;
}

void PoisonGas::SetPosionGasPosition(const Vector3& position) {
    myTransform = &transform();
    if (myMaterial) myMaterial->mainTextureScale = {textureScale, textureScale};
    // Tiles per unit of scale: 40 / 25 = 1.6 with the defaults, so at size 10 the fog repeats 16
    // times and its pattern keeps its size on the ground.
    textureScaleRate = maxSize > 0.0f ? textureScale / maxSize : 0.0f;
    // The birth point ends up 200 units inside the edge of the full-size circle.
    const Vector3 offset = MyRandom::SpheresSideRandomPoint2D(maxSize * TemplateRadius - 200.0f);
    Vector3 centre{position.x + offset.x, 10.0f, position.z + offset.z};
    // The range wins over the offset, so near its border the birth point may end up at another
    // distance from the edge. moveRangeY bounds world z.
    centre.x = Mathf::Clamp(centre.x, moveRangeX.x, moveRangeX.y);
    centre.z = Mathf::Clamp(centre.z, moveRangeY.x, moveRangeY.y);
    myTransform->SetPosition(centre);
    myTransform->SetLocalScale({maxSize, 1.0f, maxSize});
    nowSize = maxSize;
    SafePointFollowPoisonGas();
}

void PoisonGas::Active() {
    myTransform = &transform();
    active = true;
    gameObject().SetActive(true);
    Invoke("ShowRenderer", ShowRendererDelay, [this] { ShowRenderer(); });
    nowSize = maxSize;
    // With the defaults, (25 - 1) / 480 gives 0.05 of scale a second, which is 5 units of radius.
    const float seconds = toMinimumSizeUsedTime_Minute * 60.0f;
    // A zero duration would divide by zero: the circle then closes at once.
    reduceSpeedPerSecond = seconds > 0.0f ? (maxSize - minSize) / seconds : maxSize - minSize;
    // The zero delay gives the circle its first target at the start of the match rather than after
    // 180 seconds.
    InvokeRepeating("ChangeCenterPoint", 0.0, TargetPeriod, [this] { ChangeCenterPoint(); });
    if (safePoint) safePoint->Active();
}

void PoisonGas::Pause() { active = false; }

void PoisonGas::Reset() {
    gameObject().SetActive(false);
    HideRenderer();
    active = false;
    once = true;
    CancelInvoke("ChangeCenterPoint");
    CancelInvoke("ShowRenderer");
    // Forgetting the cars makes the next match judge each one as newly seen.
    volume_.Clear();
    if (safePoint) safePoint->Reset();
}

void PoisonGas::ChangeCenterPoint() {
    const float m = std::trunc(moveRangeX.x * 0.5f);
    const float M = std::trunc(moveRangeX.y * 0.5f);
    targetPosition = centerPosition + MyRandom::BetweenTwoCubesRandomPoint2D(m, M);
    // The first target of a match is set without a feed message; Reset arms this again.
    if (once) {
        once = false;
        return;
    }
    SendBroadcast(GameBroadcastEventType::TheSafetyPointChange, "");
}

void PoisonGas::SendBroadcast(GameBroadcastEventType gameBroadcastEventType, const std::string& who) {
    if (auto* feed = FindTaggedApi<CarBroadcastApi>(scene(), "BroadcastSystem"))
        feed->AddNewBroadcastMessage(gameBroadcastEventType, who);
}

void PoisonGas::SetRenderers(bool on) {
    if (wuRenderer) wuRenderer->SetEnabled(on);
    if (wu2Renderer) wu2Renderer->SetEnabled(on);
}

void PoisonGas::ShowRenderer() { SetRenderers(true); }

void PoisonGas::HideRenderer() { SetRenderers(false); }

void PoisonGas::FixedUpdate() {
    const float dt = time().fixedDeltaTime;
    if (active) {
        nowSize = std::max(minSize, nowSize - reduceSpeedPerSecond * dt);
        circle().SetLocalScale({nowSize, 1.0f, nowSize});
        Move(dt);
        MaterialScale();
        MaterialOffset(dt);
        RotateWu(dt);
        SafePointFollowPoisonGas();
    }
    // The volume keeps working while frozen after a win; it stops only with the object.
    volume_.Step(circle().position(), Radius(), GameResetSystem::cars);
}

void PoisonGas::Move(float dt) {
    const Vector3 d = targetPosition - circle().position();
    if (d.sqrMagnitude() <= 1.0f) return;
    const Vector3 dir = d.normalized();
    circle().SetPosition(circle().position() + Vector3{dir.x, 0.0f, dir.z} * (moveSpeed * dt));
}

void PoisonGas::MaterialScale() {
    // The exact comparison works because the max in FixedUpdate ends by returning minSize itself.
    // The fog then stops scaling and scrolling.
    if (nowSize == minSize) return;
    scaleVector2 = {nowSize * textureScaleRate, nowSize * textureScaleRate};
    if (myMaterial) myMaterial->mainTextureScale = scaleVector2;
}

void PoisonGas::MaterialOffset(float dt) {
    if (nowSize == minSize) return;
    offsetVector2.x += offsetVector2Speed.x * dt;
    offsetVector2.y += offsetVector2Speed.y * dt;
    // Going back to 0 keeps the offset small; at 0.05 a second, y does so about every 20 seconds.
    if (offsetVector2.x > 1.0f) offsetVector2.x = 0.0f;
    if (offsetVector2.y > 1.0f) offsetVector2.y = 0.0f;
    if (myMaterial) myMaterial->mainTextureOffset = offsetVector2;
}

void PoisonGas::RotateWu(float dt) {
    if (nowSize == minSize) return;
    wu2OffsetVector2.x += wu2Speed * dt;
    if (wu2OffsetVector2.x > 1.0f) wu2OffsetVector2.x = 0.0f;
    if (wu2Renderer) wu2Renderer->material().mainTextureOffset = wu2OffsetVector2;
}

void PoisonGas::SafePointFollowPoisonGas() {
    if (!safePoint) return;
    const Vector3 p = circle().position();
    safePoint->transform().SetPosition({p.x, 1.5f, p.z});
}

}  // namespace brim
