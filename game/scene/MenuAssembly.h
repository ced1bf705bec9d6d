#pragma once

namespace brim {

class GameManager;
class GameObject;
class HudLayout;
class Scene;
class TurboButton;

// Builds the 2D screens of the game scene on the UI toolkit: the UI root, the main menu,
// the in-match panel, the pause, win and result screens, with their controls bound to the
// match manager's operations. Layout is in the root's virtual units (720 tall), anchored
// to the screen's edges so any phone aspect works.
class MenuAssembly {
public:
    struct Screens {
        GameObject* uiRoot = nullptr;
        TurboButton* turboButton = nullptr;
        // The match HUD's layer under the screens (feed, markers) and what lays it out.
        GameObject* hudLayer = nullptr;
        HudLayout* hudLayout = nullptr;
    };

    static Screens Build(Scene& scene, GameManager& manager);
    // The on-screen turbo control under `parent`, anchored to the bottom-right corner.
    static TurboButton& BuildTurboButton(Scene& scene, GameObject& parent);
};

}  // namespace brim
