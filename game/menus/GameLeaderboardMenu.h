#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/menus/MenuScreenApi.h"

namespace brim {

class GameObject;
class Label;
class Leaderboard;

// The rank screen: three online lists and the player's own statistics, one tab each.
class GameLeaderboardMenu : public Behaviour<GameLeaderboardMenu>, public MenuScreenApi {
public:
    // The statistics tab's labels.
    Ref<Label> theBestSurviveScore;
    Ref<Label> surviveQuantity;
    Ref<Label> totalKillsQuantity;
    Ref<Leaderboard> totalSurviveCount_Leaderboard;
    Ref<Leaderboard> weekSurviveCount_Leaderboard;
    Ref<Leaderboard> totalKilled_Leaderboard;
    Ref<GameObject> person;
    // The highlighted state of the four tabs.
    Ref<GameObject> board_Up01, board_Up02, board_Up03, board_Up04;

    void OpenMenu() override;
    // The lists are left as they are, so a quick reopening shows their rows again.
    void CloseMenu() override;
    void OpenTotalSurviveCount();
    void OpenWeekSurviveCount();
    void OpenTotalKilled();
    void OpenPerson();
    void CloseAll();

private:
    void OpenList(Ref<GameObject>& tab, Ref<Leaderboard>& list);
};

}  // namespace brim
