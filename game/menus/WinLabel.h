#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace brim {

class Label;

// A victory caption spelt out piece by piece, a sound with each.
class WinLabel : public Behaviour<WinLabel> {
public:
    static constexpr double FirstWait = 1.0;
    static constexpr double PieceWait = 0.5;

    Ref<Label> win_UILabel;
    std::vector<std::string> text;
    AudioClip sound;

    void Active();
    void Reset();

private:
    Routine WinAnimation();
};

}  // namespace brim
