#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace brim {

class GameObject;

// Drags a list's rows up and down inside its clipping panel (on the panel's object): a
// finger that goes down on the panel moves the rows with it, from the top row to the last.
class LeaderboardScroll : public Behaviour<LeaderboardScroll> {
public:
    // The object the rows hang under, one row step apart.
    Ref<GameObject> content;

    void Start() override;
    void Update() override;

private:
    float topY_ = 0;
    bool dragging_ = false;
    int finger_ = -1;
};

}  // namespace brim
