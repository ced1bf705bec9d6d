/*
 * Lets a spray end gradually: its particle systems stop at once, while the object itself stays for
 * LingerSeconds.
 */
#include "game/world/SprayOfWater.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

namespace brim {

void SprayOfWater::DestroySprayOfWater() {
    transform().SetParent(nullptr, true);
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) ps->Stop();
    scene().Destroy(gameObject(), LingerSeconds);
}

}  // namespace brim
