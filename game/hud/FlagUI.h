#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/UiGeometry.h"
#include "game/hud/FlagType.h"

namespace brim {

class GameObject;
class Sprite;
class TweenScale;

// The pooled on-screen part of an edge marker: an icon and an arrow under one object that
// its Flag turns toward the marked object and slides along the screen border.
class FlagUI : public Behaviour<FlagUI> {
public:
    static constexpr Color IconColor{1, 1, 1, 1};
    static constexpr Color SafePointIconColor{0, 1, 0, 1};
    static constexpr Color ItemArrowColor{0.447f, 1, 0.8745f, 1};
    static constexpr Color CarArrowColor{1, 0.447f, 0.4392f, 1};
    // The atlas draws "Arrow" pointing up, so an icon that turns with the marker starts in
    // line with it and points at the target.
    static constexpr float IconStartAngle = 0.0f;

    Ref<Sprite> uiSprite;
    Ref<Sprite> arrow_uiSprite;
    FlagType realFlagType = FlagType::UnknownPoint;
    Ref<TweenScale> flagUI_TweenScale;
    AudioClip showSound;

    void Initialize(FlagType flagType, bool isHideRealFlag);
    void ShowRealFlag();
    void ShowUnknownFlag();
    void Show();
    void Hide();
    void ShowEffect();
    // Keeps the icon upright on the overlay while the marker is turned by `markerDegrees`.
    void FixTextureAngle(float markerDegrees);
    void Recycle();

    // "Arrow", "Question_circle_blue", or the kind's name with "_UI".
    static std::string SpriteName(FlagType flagType);
    static bool IsItem(FlagType flagType);
    static Color ArrowColor(FlagType flagType);
    // Turns `obj` so that its rotation on the overlay (its own plus its parents') is `degrees`.
    static void SetUIRotation(GameObject& obj, float degrees);
    // The same, with `obj`'s parent-to-overlay transform already known.
    static void SetUIRotation(GameObject& obj, float degrees, const UiAffine& parentToUI);
};

}  // namespace brim
