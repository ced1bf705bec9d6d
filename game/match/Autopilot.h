#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/match/AutopilotSteering.h"

namespace brim {

class Car;

// Plays one match by itself for headless runs and tests: presses the start button once
// the main menu offers it, steers the player's car with touches on the two screen halves
// exactly as two thumbs would, presses the turbo button when it shows and is wanted,
// takes the win screen's button, and is done when the result screen shows.
class Autopilot : public Behaviour<Autopilot> {
public:
    enum class Stage { WaitingForStart, Driving, Finished };

    // Source ids of the two thumbs, far from the ids a real device hands out.
    static constexpr std::int64_t LeftThumb = 7001;
    static constexpr std::int64_t RightThumb = 7002;
    static constexpr double DecisionPeriod = 0.1;

    Stage stage = Stage::WaitingForStart;
    AutopilotSteering::Decision decision;
    bool leftHeld = false;
    bool rightHeld = false;

    bool finished() const { return stage == Stage::Finished; }

    void Start() override;
    void Update() override;

    void Decide();

private:
    // Clicks the named button of the UI if it is shown and can be pressed.
    bool Tap(std::string_view control);
    void Hold(bool left, bool right);
    Vector2 ThumbPoint(bool leftHalf) const;
    void Touch(std::int64_t thumb, bool down, bool leftHalf);
    Car* PlayerCar() const;
};

}  // namespace brim
