#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace brim {

class Button;
class Input;
class UIRoot;

// Turns the frame's touches and mouse into button press/release/click/hover: a finger that
// goes down on a button presses it; lifting it over the same button clicks.
class UiInputRouter {
public:
    void Route(UIRoot& root, const Input& input);

private:
    struct Finger {
        std::int64_t id = 0;
        Ref<Button> pressed;
        bool seen = false;
    };
    void Begin(UIRoot& root, std::int64_t id, Vector2 pos);
    void End(UIRoot& root, std::int64_t id, Vector2 pos, bool canceled);
    void UpdateHover(UIRoot& root, const Input& input);
    Finger* Find(std::int64_t id);

    std::vector<Finger> fingers_;
    Ref<Button> hovered_;
};

}  // namespace brim
