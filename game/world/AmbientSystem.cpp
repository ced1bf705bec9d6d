/*
 * Switches between lighting set-ups by turning all of them off and then one on. Each switch goes
 * through Use, which keeps current, the stored ambient colour and the render settings in step.
 */
#include "game/world/AmbientSystem.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSettings.h"

namespace brim {

void AmbientSystem::Start() {
    // A set-up chosen before Start is kept.
    if (current < 0) RandomAmbientlLight();
}

void AmbientSystem::CloseAll() {
    for (const Ref<GameObject>& setUp : ambientlLights)
        if (setUp) setUp->SetActive(false);
}

void AmbientSystem::RandomAmbientlLight() {
    if (ambientlLights.empty()) return;
    Use(Random::Range(0, static_cast<int>(ambientlLights.size())));
}

// An index outside the list lights no object but is still recorded as current.
void AmbientSystem::Use(int k) {
    CloseAll();
    if (k >= 0 && k < static_cast<int>(ambientlLights.size()) && ambientlLights[static_cast<std::size_t>(k)])
        ambientlLights[static_cast<std::size_t>(k)]->SetActive(true);
    current = k;
    ambient_ = AmbientFor(k);
    if (RenderSettings* settings = scene().Get<RenderSettings>()) settings->ambientLight = ambient_;
}

Color AmbientSystem::ambientLight() const {
    if (const RenderSettings* settings = scene().Get<RenderSettings>()) return settings->ambientLight;
    return ambient_;
}

}  // namespace brim
