#pragma once
#include <string_view>

namespace brim {

class Scene;

// A flat, walled test ground with the player's car ready to drive: the follow camera, the
// car's hearts, the turbo button and the sun, without the island, spawners or menus. For
// trying the handling in a window (brimhaul --scene test-ground) and for tests.
class TestGroundScene {
public:
    static constexpr std::string_view Name = "TestGround";
    // Half the width of the square ground, in metres.
    static constexpr float HalfSize = 250.0f;

    static void Register(Scene& scene);
    static void Build(Scene& scene);
};

}  // namespace brim
