#pragma once
#include <vector>

namespace brim {

class CarsStoreMenu;
class GameMainMenu;
class GameManager;
class GameObject;
class PlayerCreater;
class Scene;

// The garage: a lit stage far off the island where every store car model turns on its
// stand, seen by its own camera while the store is open, and the store screen over it,
// bound to the profile, the main menu and the car waiting on the birth point.
class StoreAssembly {
public:
    // Layer of the stage: only the store's camera draws it.
    static constexpr int StageLayer = 14;
    // Metres between two cars on the stage.
    static constexpr int Spacing = 9;

    // `storeTemplates` in store index order.
    static CarsStoreMenu& Build(Scene& scene, GameObject& ui, GameManager& manager, GameMainMenu& mainMenu,
                                const std::vector<GameObject*>& storeTemplates, PlayerCreater* playerCreater);
};

}  // namespace brim
