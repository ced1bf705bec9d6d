/*
 * Switches between four tabs, three ranking lists and the player's statistics, with one shown at a
 * time. Each opener goes through CloseAll first and then shows its own tab, so none needs to know
 * which one was up before.
 */
#include "game/menus/GameLeaderboardMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/Leaderboard.h"

namespace brim {

namespace {

void Show(GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

void Write(Label* label, int value) {
    if (label) label->SetText(std::to_string(value));
}

}  // namespace

void GameLeaderboardMenu::OpenMenu() {
    gameObject().SetActive(true);
    // The screen starts on the total survive list, whichever tab was up when it closed.
    OpenTotalSurviveCount();
}

void GameLeaderboardMenu::CloseMenu() { gameObject().SetActive(false); }

void GameLeaderboardMenu::CloseAll() {
    for (Leaderboard* list : {totalSurviveCount_Leaderboard.get(), weekSurviveCount_Leaderboard.get(),
                              totalKilled_Leaderboard.get()})
        if (list) list->Close();
    Show(person.get(), false);
    for (GameObject* tab : {board_Up01.get(), board_Up02.get(), board_Up03.get(), board_Up04.get()}) Show(tab, false);
}

void GameLeaderboardMenu::OpenList(Ref<GameObject>& tab, Ref<Leaderboard>& list) {
    // This also closes the list about to open, so pressing the current tab again closes and
    // reopens it.
    CloseAll();
    Show(tab.get(), true);
    if (Leaderboard* l = list.get()) l->Open();
}

void GameLeaderboardMenu::OpenTotalSurviveCount() { OpenList(board_Up01, totalSurviveCount_Leaderboard); }
void GameLeaderboardMenu::OpenWeekSurviveCount() { OpenList(board_Up02, weekSurviveCount_Leaderboard); }
void GameLeaderboardMenu::OpenTotalKilled() { OpenList(board_Up03, totalKilled_Leaderboard); }

void GameLeaderboardMenu::OpenPerson() {
    CloseAll();
    Show(board_Up04.get(), true);
    // Read from PlayerInformation at each opening, so totals that grew since the last one show up.
    Write(theBestSurviveScore.get(), PlayerInformation::theBestSurviveScore);
    Write(surviveQuantity.get(), PlayerInformation::surviveQuantity);
    Write(totalKillsQuantity.get(), PlayerInformation::totalKillsQuantity);
    Show(person.get(), true);
}

}  // namespace brim
