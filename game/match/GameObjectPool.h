#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace brim {

// A stack of inactive copies of one template, so short-lived objects (bullets, particles,
// heart blocks, marker elements) are reused instead of created and destroyed.
class GameObjectPool : public Behaviour<GameObjectPool> {
public:
    Ref<GameObject> objTemplate;
    int initializationCount = 0;     // copies made in advance
    int maxInitializationCount = 0;  // capacity; at most capacity − 1 recycled copies are kept
    std::vector<Ref<GameObject>> gameObjects;
    int index = 0;                   // stored copies, the top of the stack
    Ref<GameObject> tempObj;

    void Start() override;

    // A stored copy (activated where it was stored) or a new copy; null without a template.
    GameObject* Spawn();
    GameObject* Spawn(const Vector3& position, const Quaternion& rotation);
    GameObject* Spawn(const Vector3& position, const Vector3& eulerAngles) {
        return Spawn(position, Quaternion::Euler(eulerAngles));
    }
    void Recycle(GameObject& obj);

private:
    GameObject* Pop();
};

}  // namespace brim
