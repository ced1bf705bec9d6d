#pragma once
// The narrow faces of the subsystems the spawners and the match reset call that are not
// built yet: the gas, the background simulation, the feed's reset, the helicopter and the
// pickup itself. Each real class derives from its face beside Behaviour<T> and is wired in
// by the scene assembly; an absent one is skipped. The depot's face is WeaponsAndItemsDepotApi.
#include "engine/core/Math.h"

namespace brim {

// PoisonGas, as the match reset places, starts and stops it.
class PoisonGasControlApi {
public:
    virtual ~PoisonGasControlApi() = default;
    virtual void SetPosionGasPosition(const Vector3& position) = 0;
    virtual void Active() = 0;
    virtual void Reset() = 0;
};

// SimulationEventSystem: the survivors that exist only as a number.
class SimulationEventSystemApi {
public:
    virtual ~SimulationEventSystemApi() = default;
    virtual void Active() = 0;
    virtual void Reset() = 0;
};

// BroadcastSystem, as the match reset clears the feed.
class BroadcastResetApi {
public:
    virtual ~BroadcastResetApi() = default;
    virtual void Reset() = 0;
};

// Helicopter, as the match reset sends it away.
class HelicopterResetApi {
public:
    virtual ~HelicopterResetApi() = default;
    virtual void Unactive() = 0;
};

// GameItem, as the match reset sweeps it.
class GameItemApi {
public:
    virtual ~GameItemApi() = default;
    // Removes the pickup and its marker.
    virtual void DestroyObj() = 0;
};

}  // namespace brim
