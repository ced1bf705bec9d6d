#pragma once
#include <string_view>

// The narrow faces of the subsystems that the match spine calls. Each real class derives
// from its face beside Behaviour<T> and is wired in by the scene assembly; the spine holds
// them through ServiceRef and skips any that is absent. Only what the spine calls is here.
#include <functional>

#include "engine/core/Routine.h"
#include "engine/platform/DateTime.h"

namespace brim {

// GameResetSystem: the map, the birth point and the match's subsystems.
class GameResetSystemApi {
public:
    virtual ~GameResetSystemApi() = default;
    // Builds the map around a random birth point; once the player's car stands on the
    // ground it calls GameManager::DestroyLogo and then StartGameButtonOpen.
    virtual void RandomMapAndShow() = 0;
    virtual void ActiveAll() = 0;
    virtual void ResetAll() = 0;
};

// Car, as the player's current car.
class PlayerCarApi {
public:
    virtual ~PlayerCarApi() = default;
    virtual void Win() = 0;
    // How the car's match ended ("victory", "gunned", "blown", "drowned", "gas"), empty
    // while it is still in play; and the model it is.
    virtual std::string_view EndCause() const = 0;
    virtual std::string_view ModelName() const = 0;
};

// PlayerCreater: the player's car on the birth point.
class PlayerCreaterApi {
public:
    virtual ~PlayerCreaterApi() = default;
    virtual void ActivePlayerControl() = 0;
    // The player's current car (its nowCar), or null.
    virtual PlayerCarApi* NowCar() = 0;
};

class PoisonGasApi {
public:
    virtual ~PoisonGasApi() = default;
    virtual void Pause() = 0;
};

class HelicopterApi {
public:
    virtual ~HelicopterApi() = default;
    virtual void Active() = 0;
};

class BroadcastSystemApi {
public:
    virtual ~BroadcastSystemApi() = default;
    virtual void Welcome() = 0;
};

class GameTutorialApi {
public:
    virtual ~GameTutorialApi() = default;
    virtual void CheckTutorialWasFinished() = 0;
};

class CloudSystemApi {
public:
    virtual ~CloudSystemApi() = default;
    virtual void PersetCloud() = 0;
};

class AmbientSystemApi {
public:
    virtual ~AmbientSystemApi() = default;
    virtual void RandomAmbientlLight() = 0;
};

// RateWindow: the rating prompt.
class RateWindowApi {
public:
    virtual ~RateWindowApi() = default;
    // Decides, and counts down, whether the prompt is due.
    virtual bool IsShow() = 0;
    virtual void OpenMenu() = 0;
};

// GameBGM: the music.
class GameBGMApi {
public:
    virtual ~GameBGMApi() = default;
    virtual void PlayGameBGM() = 0;
    virtual void PlayMenuBGM() = 0;
};

// The full-screen blur of GameCamera, which does not carry it yet.
class CameraBlurApi {
public:
    virtual ~CameraBlurApi() = default;
    virtual void OpenBlur() = 0;
    virtual void CloseBlur() = 0;
};

// GameOptions holds process-wide values, so it is reached as a scene service
// (scene.Provide<GameOptionsApi>) rather than through a component.
class GameOptionsApi {
public:
    virtual ~GameOptionsApi() = default;
    // Loads the stored options once per process.
    virtual void Initialize() = 0;
    virtual int BGM() const = 0;
    virtual int Shadow() const = 0;
};

class GameOptionsMenuApi {
public:
    virtual ~GameOptionsMenuApi() = default;
    virtual void OpenBGM() = 0;
    virtual void CloseBGM() = 0;
    virtual void OpenCloseFitShadows() = 0;
    virtual void CloseShadows() = 0;
};

// FreeGiftTimer, as the source of the network date. Its worker thread sets the flag
// after the date, so a reader that sees the flag may read the date.
class FreeGiftTimerApi {
public:
    virtual ~FreeGiftTimerApi() = default;
    virtual bool NetworkTimeCompleted() const = 0;
    virtual DateTime LastGotDateTime() const = 0;
};

// The ranking client on the object tagged "GameNetwork".
class GameNetworkApi {
public:
    virtual ~GameNetworkApi() = default;
    // The routine that asks the ranking server for a new player id; started by name.
    virtual Routine GetNewID() = 0;
};

// The ad layer (AD): the menus' placement ads and reward videos.
class AdLayerApi {
public:
    virtual ~AdLayerApi() = default;
    virtual void ShowAds(int position) = 0;
    // `callBack` pays the reward; it runs only for a video that was played through.
    virtual void ShowVideo(int adIndex, std::function<void()> callBack) = 0;
    virtual bool HasVideoAD() const = 0;
};

}  // namespace brim
