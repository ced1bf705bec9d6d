#pragma once
#include "game/scene/MenuAssembly.h"

namespace brim {

class AD;
class GameManager;
class Scene;

// What comes around a match beside its own screens: the ad layer, the free-gift timer and
// gift window, the rating prompt and the tutorial pages, and the result screen's reward
// video, gift area, rating button and balance. Wires them to the screens MenuAssembly built.
class AfterMatchAssembly {
public:
    // The ad layer it makes is returned for the screens built before it.
    static AD& Build(Scene& scene, GameManager& manager, const MenuAssembly::Screens& screens);
};

}  // namespace brim
