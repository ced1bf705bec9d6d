/*
 * Swaps the material on a car model's painted panels for another from the colour list. Both
 * ChangeColor overloads note the chosen colour in usingColor and pass its material to Paint, which
 * finds the panels by the material they show at that moment.
 */
#include "game/vehicles/CarChangeColor.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace brim {

void CarChangeColor::Start() {
    // Notes the first colour without painting, so the model keeps the material it came with.
    if (!carColorInfos.empty()) usingColor = carColorInfos.front().carColor;
}

void CarChangeColor::ChangeColor() {
    if (carColorInfos.empty()) return;
    if (colorIndex < 0 || colorIndex >= static_cast<int>(carColorInfos.size())) colorIndex = 0;
    const CarColorInfo& info = carColorInfos[static_cast<std::size_t>(colorIndex)];
    usingColor = info.carColor;
    // Wraps round: with three entries the index runs 0, 1, 2, 0.
    colorIndex = (colorIndex + 1) % static_cast<int>(carColorInfos.size());
    Paint(info.material);
}

void CarChangeColor::ChangeColor(CarColor carColor) {
    for (const CarColorInfo& info : carColorInfos) {
        if (info.carColor != carColor) continue;
        usingColor = info.carColor;
        Paint(info.material);
        return;
    }
}

void CarChangeColor::Paint(const std::shared_ptr<Material>& material) {
    if (!material) return;
    // Only the painted panels: glass, tyres, lights and trim keep their looks.
    auto painted = [this](const MeshRenderer& r) {
        // Testing against the whole list finds a panel whichever listed colour it shows.
        for (const CarColorInfo& info : carColorInfos)
            if (r.sharedMaterial == info.material) return true;
        return false;
    };
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true))
        if (painted(*r)) r->SetMaterial(material);
}

}  // namespace brim
