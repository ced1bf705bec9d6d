#pragma once

namespace brim {

// The one process-wide state of the game, held by GameManager::gameState.
enum class GameState { StandBy = 0, Start = 1, Pause = 2, End = 3 };

}  // namespace brim
