#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace brim {

class GameTutorial;

// One tutorial page. Its close button shows only after a real second, so a tap meant for
// the car does not dismiss the page; the game's clock stands still meanwhile.
class Tutorial : public Behaviour<Tutorial> {
public:
    static constexpr double CloseDelay = 1.0;

    Ref<GameObject> endButton;
    Ref<GameTutorial> gameTutorial;
    double time = 0.0;
    bool once = false;

    void ShowTutorial(GameTutorial& _gameTutorial);
    void Update() override;
    // The page's close button.
    void CloseTutorial();
};

}  // namespace brim
