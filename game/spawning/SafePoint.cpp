#include "game/spawning/SafePoint.h"

#include "engine/core/GameObject.h"
#include "game/vehicles/CarServices.h"

namespace brim {

void SafePoint::Reset() {
    if (FlagApi* flag = FindApi<FlagApi>(gameObject())) flag->RecycleFlagUI();
}

}  // namespace brim
