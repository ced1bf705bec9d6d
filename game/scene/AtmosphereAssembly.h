#pragma once
#include <vector>

namespace brim {

class AmbientSystem;
class CloudSystem;
class GameManager;
class GameObject;
class Scene;

// The island's mood in the game scene: the four lighting set-ups, the drifting clouds whose
// shadows cross the ground, and the water spray trigger under every car template.
class AtmosphereAssembly {
public:
    // The layer of the cars' spray volumes; it meets only the layers water volumes lie on.
    static constexpr int SprayLayer = 14;

    static AmbientSystem& BuildAmbient(Scene& scene);
    static CloudSystem& BuildClouds(Scene& scene, GameObject* cameraRig);
    // Adds a spray trigger to each car template and lets its layer meet the water's.
    static void AddSprayTriggers(Scene& scene, const std::vector<GameObject*>& carTemplates);
    static AmbientSystem& Build(Scene& scene, GameManager& manager, GameObject* cameraRig,
                                const std::vector<GameObject*>& carTemplates);
};

}  // namespace brim
