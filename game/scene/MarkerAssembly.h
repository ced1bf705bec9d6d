#pragma once
#include <string>

namespace brim {

class CarCompanions;
class GameObject;
class GameObjectPool;
class Scene;

// Puts the "FlagUIManager" object on the overlay, builds the pooled marker template and its
// pool, and lets computer cars and pickups take a marker through the car companions.
// Call inside a scene load, after the overlay root and the tagged objects exist.
class MarkerAssembly {
public:
    static constexpr int PoolPrefill = 10;
    static constexpr int PoolCapacity = 60;

    // The marker pool, or null when the scene has no "FlagUIManager" object.
    static GameObjectPool* Build(Scene& scene, CarCompanions& companions, const std::string& assetsRoot);
    static GameObjectPool* Build(Scene& scene, CarCompanions& companions);

    // The marker object the pool copies: icon and arrow sprites, pop-up tween and sound.
    static GameObject& BuildTemplate(Scene& scene, const std::string& assetsRoot);
};

}  // namespace brim
