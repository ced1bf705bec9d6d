#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "game/match/MatchServices.h"

namespace brim {

class GameManager;

// The prompt that asks the player to rate the game, on the way back to stand-by after a
// good match: the first time at once, then every tenth time it is asked about.
class RateWindow : public Behaviour<RateWindow>, public RateWindowApi {
public:
    static constexpr const char* RateKey = "Rate";
    static constexpr int Cadence = 10;

    Ref<GameManager> gameManager;

    // Counts the stored countdown down; true when the prompt is due.
    bool IsShow() override;
    void OpenMenu() override;
    // From the main menu: closing then runs `back` instead of going on to stand-by.
    void OpenFromMenu(std::function<void()> back);
    // The rate control: the store page, then on as CloseMenu.
    void Rate();
    // The later control: the interrupted return to stand-by goes on.
    void CloseMenu();

private:
    std::function<void()> back_;
};

}  // namespace brim
