#pragma once
#include "engine/core/Component.h"
#include "game/match/MatchServices.h"
#include "game/match/ServiceRef.h"

namespace brim {

// Start-up: hands the store to the profile, asks for a player id when none is stored,
// loads the profile and the options, and runs the weekly statistics check once the
// free-gift timer has a network date.
class GameInitialize : public Behaviour<GameInitialize> {
public:
    ServiceRef<GameOptionsMenuApi> gameOptionsMenu;
    ServiceRef<FreeGiftTimerApi> freeGiftTimer;

    void Awake() override;
    // One run of the timer "SetLastMondayDateTime".
    void SetLastMondayDateTime();

private:
    void StartGetNewID();
};

}  // namespace brim
