#pragma once

namespace brim {

class Scene;

// The online side of the game scene: the ranking client on the object tagged
// "GameNetwork".
class OnlineAssembly {
public:
    static void Build(Scene& scene);
};

}  // namespace brim
