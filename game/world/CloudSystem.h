#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/match/MatchServices.h"

namespace brim {

// Keeps a few clouds drifting over the camera rig at height 40: new ones appear between 90
// and 300 units away, never within 70 units of another, and those beyond 200 units go.
class CloudSystem : public Behaviour<CloudSystem>, public CloudSystemApi {
public:
    static constexpr float Height = 40.0f;
    static constexpr float MinSpacingSqr = 4900.0f;   // 70 units
    static constexpr float KeepDistanceSqr = 40000.0f;  // 200 units
    static constexpr float Speed = 2.0f;

    std::vector<Ref<GameObject>> cloudTemplates;
    Ref<GameObject> gameCamera;
    std::vector<Ref<GameObject>> clouds;
    int maxCount = 8;

    void Awake() override;
    // 1 to 3 clouds close to the new start point at once.
    void PersetCloud() override;
    void PersetInstantiateCloud();
    void InstantiateCloud();
    void CheckDistance();
    // Places a cloud for the candidate point unless one lies within 70 units; true if placed.
    bool PlaceCloud(const Vector3& candidate);

private:
    Vector3 Rig() const;
};

}  // namespace brim
