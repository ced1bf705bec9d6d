#pragma once
#include <string_view>

namespace brim {

class GameCamera;
class Scene;

// The one place that assembles the game scene: the well-known tagged objects, the match
// manager with its start-up companions, the camera rig and the menus, with their
// references wired here where the compiler checks them. Later subsystems add their
// components and wire them to the manager here too.
class GameScene {
public:
    static constexpr std::string_view Name = "Game";

    // Makes LoadScene(Name) build the game scene.
    static void Register(Scene& scene);
    // Creates the game scene's objects; call inside a scene load (LoadScene or BuildScene)
    // so that everything wakes once all references are set.
    static void Build(Scene& scene);

    // The rig (tag "GameCamera") with the orthographic camera looking down at it from behind,
    // its blur, and the listener that the camera moves onto the player's car.
    static GameCamera& BuildCameraRig(Scene& scene);
};

}  // namespace brim
