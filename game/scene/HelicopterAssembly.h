#pragma once

namespace brim {

class GameManager;
class Helicopter;
class Scene;

// The victory helicopter of the game scene: a model built from primitives with a spinning
// main and tail rotor and a looped rotor sound, inactive until a win, parked by every reset.
class HelicopterAssembly {
public:
    static Helicopter& Build(Scene& scene, GameManager& manager);
};

}  // namespace brim
