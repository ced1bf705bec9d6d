#pragma once
#include "engine/core/Component.h"
#include "game/world/DistrictName.h"
#include "game/world/DistrictSystem.h"

namespace brim {

// A district's trigger volume; several volumes may share a name.
class District : public Behaviour<District> {
public:
    Ref<DistrictSystem> districtSystem;
    DistrictName districtName = DistrictName::None;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace brim
