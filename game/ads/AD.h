#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/match/MatchServices.h"

namespace brim {

class DirectAds;
class PublisherServices;

// The game's one ad component, between the menus and the ad providers. Placement ads and
// reward videos go to the publisher layer, which decides what is shown and keeps every
// limit; the game keeps no counters of its own. The layer and the direct ads service are
// found among the scene's services when the component wakes; either may be absent.
class AD : public Behaviour<AD>, public AdLayerApi {
public:
    static constexpr const char* PlayOnceKey = "Ponce";
    static constexpr const char* RewardedZone = "rewardedVideoZone";
    static constexpr const char* DefaultZone = "defaultZone";

    // One slot: a newer video request replaces the action of an older one still out.
    std::function<void()> CallBack;
    std::string gameID = "brimhaul";
    // The banner's id at the mobile-ads plugin; 0 when there is none.
    int googleMobileAdBanner = 0;

    void Awake() override;

    void ShowAds(int position) override;
    void ShowVideo(int adIndex, std::function<void()> callBack) override;
    bool HasVideoAD() const override { return true; }
    bool HasGoogleAD() const { return false; }

    // Straight to the ads service and the plugin; no game screen uses these.
    void WatchVideo(int adIndex, std::function<void()> callBack);
    void WatchVideo_CanCancel();
    bool HasVideoOrGoogleAD() const;
    void SetPlayOnce(bool b);
    bool IsPlayOnce() const;
    void CreateAdBanner();
    void DestroyBanner();

private:
    PublisherServices* publisher_ = nullptr;
    DirectAds* direct_ = nullptr;
};

}  // namespace brim
