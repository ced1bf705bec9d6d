#pragma once

namespace brim {

class Scene;

// The browser page's view of the running game, for the page's tests and tools: the
// game's state, the coins and how the player's car is steering. Web builds only.
namespace PageState {
void Attach(const Scene* scene);
}

}  // namespace brim
