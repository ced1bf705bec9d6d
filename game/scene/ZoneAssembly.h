#pragma once
#include <memory>

#include "engine/core/Object.h"

namespace brim {

class GameManager;
class GameResetSystem;
class ItemCreater;
class Mesh;
class PoisonGas;
class SafePoint;
class Scene;
class SimulationEventSystem;
class Texture;

// Creates the closing gas circle with its two fog walls and its safe point, and the
// background simulation, and hands them to the match reset and the match manager.
// Call inside a scene load, after the spawners.
class ZoneAssembly {
public:
    struct Zone {
        Ref<PoisonGas> poisonGas;
        Ref<SafePoint> safePoint;
        Ref<SimulationEventSystem> simulationEventSystem;
    };

    static constexpr float WallHeight = 30.0f;
    static constexpr float OuterWallHeight = 60.0f;

    static Zone Build(Scene& scene, GameManager& manager, GameResetSystem& reset, ItemCreater* itemCreater);

    // An open upright cylinder of the given radius, seen from both sides; u runs once round.
    static std::shared_ptr<Mesh> WallMesh(float radius, float height, int segments);
    // Streaky purple haze that repeats round the wall.
    static std::shared_ptr<Texture> FogTexture();
};

}  // namespace brim
