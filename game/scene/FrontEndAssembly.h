#pragma once
#include <vector>

namespace brim {

class GameMainMenu;
class GameManager;
class GameObject;
class GameOptionsMenu;
class CarsStoreMenu;
class MenuKeys;
class PlayerCreater;
class Scene;

// The time between matches: the main menu with its screens (options,
// car store), the music, the language chosen from the device, the render size, and the
// desktop keys for every screen. Later screens opened from the menu hang off `mainMenu`
// (its screen and control fields, BackToMenu for their back controls) and add their keys
// to `keys`.
class FrontEndAssembly {
public:
    struct FrontEnd {
        GameMainMenu* mainMenu = nullptr;
        GameOptionsMenu* options = nullptr;
        CarsStoreMenu* store = nullptr;
        MenuKeys* keys = nullptr;
    };

    // The main menu under the UI root (MenuAssembly calls it with the other screens).
    static GameMainMenu& BuildMainMenu(Scene& scene, GameObject& ui, GameManager& manager);
    // Everything else, once the screens, the cars and the spawners exist; `storeCars` are
    // the car templates in store index order.
    static FrontEnd Build(Scene& scene, GameManager& manager, GameObject& ui,
                          const std::vector<GameObject*>& storeCars, PlayerCreater* playerCreater);
};

}  // namespace brim
