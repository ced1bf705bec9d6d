#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/match/MatchServices.h"
#include "game/match/ServiceRef.h"

namespace brim {

class MenuLabel;

// The result screen: rank, kills, coins and time of the match, with the continue control.
// The match manager writes the counts directly and then (or just before) opens it.
class GameOverMenu : public Behaviour<GameOverMenu> {
public:
    int survicorCount = 0;
    int killCount = 0;
    int getMoneyCount = 0;
    bool isNewScore = false;
    Ref<MenuLabel> time_UILabel;
    ServiceRef<AdLayerApi> ad;

    void OpenMenu();
    void CloseMenu();
    void SetSurvivor(int survivor) { survicorCount = survivor; }
    void SetKill(int kill) { killCount = kill; }
    void SetGetMoney(int money) { getMoneyCount = money; }
    void SetTime(const std::string& str);
    void NewScore() { isNewScore = true; }
};

}  // namespace brim
