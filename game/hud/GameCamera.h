#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace brim {

// The camera rig (tag "GameCamera"): follows the player's car and is the reference point
// of every distance test. Following, zoom, blur and the listener come with the cars.
class GameCamera : public Behaviour<GameCamera> {
public:
    Ref<GameObject> player;  // the player's car, found by tag "Player"; empty until found
    Vector3 oldPosition;
    float size = 18.0f;
    float minSize = 18.0f;
    float maxSize = 36.0f;

    void Active();
    void FindPlayer();
    void SetPosition(const Vector3& position);
    void SetMinSize(float _minSize) { minSize = _minSize; }

    // Where distance tests measure from: the player's car when there is one, else the rig.
    Vector3 ReferencePoint() const;
};

}  // namespace brim
