#pragma once
#include "engine/core/Component.h"

namespace brim {

class GameObjectPool;
class ParticleControl;
class Transform;

// The pooled smoke trail that bullets and rockets carry.
class ProjectileTrail {
public:
    // A trail from `pool` riding on `carrier`; null without a pool or a ParticleControl.
    static ParticleControl* Attach(const Ref<GameObjectPool>& pool, Transform& carrier);
    // Leaves the trail behind to fade and go back to its pool; clears `trail`.
    static void Release(Ref<ParticleControl>& trail);
};

}  // namespace brim
