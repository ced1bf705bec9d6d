#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace brim {

class AudioController;
class SprayOfWater;

// A trigger volume under each car: while it touches water (one volume or several that
// overlap) the car throws up spray and the water hisses; both stop when the last is left.
class CarSprayOfWaterTrigger : public Behaviour<CarSprayOfWaterTrigger> {
public:
    static constexpr float SoundMinDistance = 10.0f;

    Ref<GameObject> sprayOfWater_Template;
    AudioClip audioClip2;  // the looping water sound
    int enterCount = 0;
    Ref<SprayOfWater> sprayOfWater;
    Transform* myTransform = nullptr;
    Ref<AudioController> audioController;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Play();
    void Stop();
    void OnDisable() override;

    // Water the spray reacts to: the sea's volumes and the rivers. The district volumes share
    // the water's layer, so the layers alone cannot tell them apart.
    static bool IsWater(const Collider& other);
};

}  // namespace brim
