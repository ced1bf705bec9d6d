#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/hud/GameBroadcastEventType.h"
#include "game/match/MatchServices.h"
#include "game/spawning/PoisonGasTrigger.h"
#include "game/spawning/SpawnServices.h"

namespace brim {

class SafePoint;

// The closing circle outside which the island is poison gas. Placed around the birth point
// in stand-by, it shrinks at a steady rate to its minimum over a set number of minutes and
// drifts toward a new target every three minutes; cars that cross its edge start or stop
// their poison. It sits on the circle's own object, which stays inactive until the match.
class PoisonGas : public Behaviour<PoisonGas>, public PoisonGasControlApi, public PoisonGasApi {
public:
    // The circle's radius at scale 1.
    static constexpr float TemplateRadius = 100.0f;
    static constexpr double TargetPeriod = 180.0;
    static constexpr double ShowRendererDelay = 1.0;

    Ref<SafePoint> safePoint;
    Vector3 centerPosition;
    Transform* myTransform = nullptr;
    float maxSize = 25.0f;
    float minSize = 1.0f;
    float nowSize = 25.0f;
    Vector2 moveRangeX{1000.0f, 3000.0f};
    Vector2 moveRangeY{1000.0f, 3000.0f};
    Vector3 targetPosition;
    float moveSpeed = 1.0f;
    float toMinimumSizeUsedTime_Minute = 8.0f;
    float reduceSpeedPerSecond = 0.0f;
    bool active = false;
    bool once = true;

    // The first fog layer's material (tiled and scrolled), and both layers.
    Material* myMaterial = nullptr;
    float textureScale = 40.0f;
    float textureScaleRate = 0.0f;
    Vector2 scaleVector2;
    Vector2 offsetVector2;
    Vector2 offsetVector2Speed{0.01f, 0.05f};
    Ref<MeshRenderer> wuRenderer;
    Ref<MeshRenderer> wu2Renderer;
    float wu2Speed = 0.02f;
    Vector2 wu2OffsetVector2;

    void SetPosionGasPosition(const Vector3& position) override;
    void Active() override;
    void Pause() override;
    void Reset() override;

    void ChangeCenterPoint();
    void SendBroadcast(GameBroadcastEventType gameBroadcastEventType, const std::string& who);
    void ShowRenderer();
    void HideRenderer();

    void FixedUpdate() override;
    void Move(float dt);
    void MaterialScale();
    void MaterialOffset(float dt);
    void RotateWu(float dt);
    void SafePointFollowPoisonGas();

    float Radius() const { return nowSize * TemplateRadius; }
    const PoisonGasTrigger& volume() const { return volume_; }

private:
    Transform& circle();
    void SetRenderers(bool on);
    PoisonGasTrigger volume_;
};

}  // namespace brim
