#include "game/spawning/SafePoint.h"

#include "game/hud/FlagType.h"
#include "game/vehicles/CarServices.h"

namespace brim {

void SafePoint::Active() {
    // One marker component for the program's run: each match initialises it again.
    flag = FindApi<FlagApi>(gameObject());
    if (!flag && addFlag) flag = addFlag(gameObject());
    if (flag) flag->Initialize(FlagType::SafePoint, false, false);
}

void SafePoint::Reset() {
    if (FlagApi* f = FindApi<FlagApi>(gameObject())) f->RecycleFlagUI();
}

}  // namespace brim
