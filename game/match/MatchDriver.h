#pragma once

namespace brim {

class GameManager;
class Scene;

// Drives the match spine of a scene without its cars, map and touch input: it presses the
// scene's controls (each only while its screen shows it) and reports deaths the way the
// cars and the background simulation do. Used by the headless runner and the tests.
class MatchDriver {
public:
    // Finds the manager by its tag; with none, every press answers false and reports do nothing.
    explicit MatchDriver(Scene& scene);

    GameManager* manager() const;

    bool PressStart();         // the main menu's start control
    bool PressPause();         // the pause control on the in-match panel
    bool PressResume();        // the pause screen's resume control
    bool PressWinContinue();   // the win screen's control, to the result screen, once shown
    bool PressContinue();      // the result screen's continue control

    // A computer car's death: the death first, then the kill if the killer is the player.
    void ComputerCarDies(int killerID);
    void SimulatedDeath();
    void PlayerCarDies();

    // Frames of `frameTime` real seconds, for at least `realSeconds` in all.
    void Run(double realSeconds, double frameTime = 1.0 / 60.0);

private:
    Scene& scene_;
};

}  // namespace brim
