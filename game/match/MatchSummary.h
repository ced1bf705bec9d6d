#pragma once
#include <string>

namespace brim {

class Scene;

// How the player's match stands at the end of a run, for the one line a headless run
// prints: "victory" or "defeat" once the match has ended for the player, else "unfinished".
struct MatchSummary {
    std::string result = "unfinished";
    int rank = 0;   // 0 before any match started
    int kills = 0;
    int coins = 0;
    std::string time = "0:00";
    // How the player's match ended (victory, gunned, blown, drowned, gas), "none" before
    // that, and the player's car model, "none" without a car.
    std::string end = "none";
    std::string car = "none";

    static MatchSummary Of(const Scene& scene);
    // "result=… rank=… kills=… coins=… time=m:ss end=… car=…"
    std::string Text() const;
};

}  // namespace brim
