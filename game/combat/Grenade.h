#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace brim {

class Collider;
class Material;
class MeshRenderer;
class ParticleSystem;
class Texture;

// A thrown grenade: bounces, blinks, and bursts on an enemy car or when its fuse runs out.
class Grenade : public Behaviour<Grenade> {
public:
    int id = 0;
    int damage = 1;
    int moveSpeed = 30;
    int duration = 10;  // the fuse, seconds
    Ref<GameObject> areaDamage;
    Ref<GameObject> crashAudioTrigger;  // off until just after the throw
    Ref<ParticleSystem> particleSystem;  // the glow, blue for the player's, red for the others'
    AudioClip crashSound;
    Ref<MeshRenderer> myMeshRenderer;
    std::shared_ptr<Material> originMaterial, flashMaterial;
    std::shared_ptr<Texture> whiteTexture1;
    int textureNum = 0;
    bool beDestroy = false;

    void Active(int id, int damage);
    void Flicker();
    void ActiveCrashAudioTrigger();
    void GrenadeDestroy();

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace brim
