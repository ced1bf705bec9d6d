#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace brim {

class Camera;

// Keeps the player's car in sight: scenery standing between the camera and the car (a water
// tower, a tall tree) is hidden while it is in the way and shown again once it is not.
class CameraCutaway : public Behaviour<CameraCutaway> {
public:
    static constexpr float Radius = 2.0f;     // the car and a little around it
    static constexpr int MaxHidden = 8;       // in the way at once, at most
    static constexpr float StartHeight = 1.0f;  // the car's middle, above its origin

    Ref<Camera> lens;
    Ref<GameObject> player;  // taken from the rig's GameCamera each step when empty
    // Layers of the scenery that may be cut away (buildings, plants, stones).
    std::uint32_t sceneryLayers = 1u;

    void FixedUpdate() override;
    void OnDisable() override;

    // What is hidden now: the scenery objects in the way at the last step.
    const std::vector<Ref<GameObject>>& hidden() const { return hidden_; }

private:
    void Show(GameObject& obj, bool shown) const;
    std::vector<Ref<GameObject>> hidden_;
};

}  // namespace brim
