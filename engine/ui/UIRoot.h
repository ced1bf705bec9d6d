#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiInputRouter.h"

namespace brim {

class Button;
class GameObject;

// The root of the 2D overlay; one per scene, offered as a scene service (scene.Get<UIRoot>()).
// The UI is `manualHeight` units tall and as wide as the screen's aspect makes it; widgets
// directly under it have (0, 0) at the screen centre, y up.
class UIRoot : public Behaviour<UIRoot>, public UiLayer {
public:
    static constexpr int ControlsLayer = 8;

    int manualHeight = 720;
    // When above 0, the overlay is at least this many units wide: on a narrow (portrait)
    // screen it grows taller instead, so a layout made for that width still fits.
    int minWidth = 0;

    Vector2 VirtualSize() const;                    // (height*aspect, height)
    Vector2 ScreenToUI(Vector2 screenPixels) const;  // pixels from bottom-left -> UI units from centre
    Vector2 UIToScreen(Vector2 ui) const;
    // Topmost active Button-carrying widget under the point, or null. "On a control".
    GameObject* ControlAt(Vector2 screenPixels) const;

    // The screen in pixels: the renderer's drawable, else the platform's, else 1280 x 720.
    Vector2 ScreenSize() const;
    // Tests and tools may fix the screen size; (0, 0) goes back to the renderer's.
    void SetScreenSizeOverride(Vector2 pixels) { screenOverride_ = pixels; }

    // The same conversions for a screen of a given size.
    Vector2 VirtualSizeFor(Vector2 screenPixels) const;
    Vector2 ScreenToUIFor(Vector2 point, Vector2 screenPixels) const;
    Vector2 UIToScreenFor(Vector2 ui, Vector2 screenPixels) const;
    // The topmost button that would take a touch at the point, or null.
    Button* ButtonAt(Vector2 screenPixels) const;

    // Fills the overlay for the screen size given (the renderer calls it after the 3D view).
    void BuildDrawList(UiDrawList& list, int screenWidth, int screenHeight) override;
    // The same for the current screen size, for headless checks and benchmarks.
    void BuildDrawList(UiDrawList& list);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    Vector2 screenOverride_{0, 0};
    Ref<UIRoot> previous_;  // the root this one took the service over from
    UiInputRouter input_;
};

}  // namespace brim
