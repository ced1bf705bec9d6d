#include "game/combat/Grenade.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioManager.h"
#include "game/combat/AreaDamage.h"
#include "game/combat/ProjectileContact.h"

namespace brim {

void Grenade::Active(int _id, int _damage) {
    id = _id;
    damage = _damage;
    beDestroy = false;
    if (myMeshRenderer) originMaterial = myMeshRenderer->sharedMaterial;
    flashMaterial = Material::SelfIlluminated(Color::white(), whiteTexture1);
    if (auto* body = gameObject().GetComponent<Rigidbody>()) {
        body->SetVelocity(transform().forward() * static_cast<float>(moveSpeed));
        body->SetAngularVelocity(transform().right() * 360.0f);
    }
    Flicker();
    if (particleSystem) {
        particleSystem->startColor = id == 0 ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1};
        particleSystem->Play();
    }
    // The throw itself must not knock.
    Invoke("ActiveCrashAudioTrigger", 0.1, [this] { ActiveCrashAudioTrigger(); });
    CancelInvoke("GrenadeDestroy");
    Invoke("GrenadeDestroy", duration, [this] { GrenadeDestroy(); });
}

void Grenade::Flicker() {
    if (!myMeshRenderer) return;
    if (textureNum == 0) {
        myMeshRenderer->sharedMaterial = flashMaterial;
        textureNum = 1;
        Invoke("Flicker", 0.1, [this] { Flicker(); });
    } else {
        myMeshRenderer->sharedMaterial = originMaterial;
        textureNum = 0;
        Invoke("Flicker", 0.2, [this] { Flicker(); });
    }
}

void Grenade::ActiveCrashAudioTrigger() {
    if (crashAudioTrigger) crashAudioTrigger->SetActive(true);
}

void Grenade::GrenadeDestroy() {
    if (beDestroy) return;
    CancelInvoke("GrenadeDestroy");
    beDestroy = true;
    AreaDamage::Burst(scene(), areaDamage, transform().position(), damage, id);
    scene().Destroy(gameObject());
}

void Grenade::OnTriggerEnter(Collider& other) {
    if (beDestroy) return;
    const ProjectileContact c = ProjectileContact::Classify(other, id);
    if (c.kind != ProjectileContact::Kind::EnemyCar) return;
    AudioManager::PlayAudioClip_OneShot(scene(), crashSound, transform().position(), 150.0f, 1.0f);
    GrenadeDestroy();
}

}  // namespace brim
