#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "game/match/MatchServices.h"

namespace brim {

class Tutorial;

// The first match's tutorial: its pages one after another in the player's language, the
// match frozen while each is up. Finishing the last page is stored; it never runs again.
class GameTutorial : public Behaviour<GameTutorial>, public GameTutorialApi {
public:
    std::vector<Ref<Tutorial>> tutorials_cn;
    std::vector<Ref<Tutorial>> tutorials_en;
    std::vector<Ref<Tutorial>> tutorials;
    int nowStep = 0;

    void CheckTutorialWasFinished() override;
    // From the main menu: every page from the first, finished or not; `done` runs after
    // the last one.
    void ShowFromMenu(std::function<void()> done);
    // Takes the page that is up down, with the time scale back to 1.
    void HideTutorial();
    // A page was closed: the next one, or the end.
    void CloseTutorial();

private:
    void OpenTutorial();
    std::vector<Ref<Tutorial>>& PagesForLanguage();
    void Finish();

    std::function<void()> done_;
};

}  // namespace brim
