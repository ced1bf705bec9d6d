#pragma once
#include "engine/core/Component.h"
#include "game/hud/GameCamera.h"

namespace brim {

// Shows its object only while the player is within 300 units, checking less often the
// farther away the player is. The check goes on while the object is hidden.
class GameObjectCheck : public Behaviour<GameObjectCheck> {
public:
    static constexpr float kShowDistance = 300.0f;

    Ref<GameCamera> gameCamera;  // set in the scene, else found by tag "GameCamera"
    bool isShow = true;

    void Start() override;
    void CheckDistance();
    void Show();
    void Hide();

    // The delay range before the next check at distance d.
    static void NextCheckRange(float d, float& lo, float& hi);
};

}  // namespace brim
