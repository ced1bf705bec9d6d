#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "game/match/PlayerInformation.h"

namespace brim {

struct CarColorInfo {
    CarColor carColor = CarColor::Red;
    std::shared_ptr<Material> material;
};

// Repaints the car model's painted panels (those showing one of its colours) from a list
// of colour materials.
class CarChangeColor : public Behaviour<CarChangeColor> {
public:
    std::vector<CarColorInfo> carColorInfos;
    CarColor usingColor = CarColor::Red;
    int colorIndex = 0;

    void Start() override;
    // Applies the entry at colorIndex and steps to the next; the first call applies entry 0.
    void ChangeColor();
    // A colour the list lacks changes nothing.
    void ChangeColor(CarColor carColor);

private:
    void Paint(const std::shared_ptr<Material>& material);
};

}  // namespace brim
