#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brim {

// Puts a physics prop back where it stood once it has been pushed more than 200 units away.
class GameObjectRight : public Behaviour<GameObjectRight> {
public:
    static constexpr float kMaxDrift = 200.0f;

    Vector3 originWorldPosition;
    Vector3 originWorldEulerAngles;

    void Start() override;
    void Right();
};

}  // namespace brim
