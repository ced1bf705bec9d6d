/*
 * Passes the game's ad requests to whichever of two optional services the scene provides, both
 * looked up once in Awake. Placement ads and ordinary videos go to the publisher layer, while zone
 * videos and the banner use the direct service. Both video paths share the CallBack slot, which is
 * read when the result arrives and not when the request is made. A missing service makes most
 * calls do nothing.
 */
#include "game/ads/AD.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/ads/DirectAds.h"
#include "game/ads/PublisherServices.h"

namespace brim {

void AD::Awake() {
    publisher_ = scene().Get<PublisherServices>();
    direct_ = scene().Get<DirectAds>();
}

void AD::ShowAds(int position) {
    if (publisher_) publisher_->ShowAdAndVideo(position, nullptr);
}

void AD::ShowVideo(int adIndex, std::function<void()> callBack) {
    // Stored before the index is checked, so a call with index 0 still replaces the action.
    CallBack = std::move(callBack);
    if (adIndex == 0) return;
    // The outcome may come after this component is gone; it then pays nothing.
    AdResultAction result = [self = Ref<AD>(this)](const AdOutcome& outcome) {
        // A VIP skip carries its own code, not Success, so it does not run the action.
        if (!self || outcome.kind != PushType::Video || outcome.code != AdPlayResultCode::Success) return;
        // Runs a copy: the action may ask for another video, which would overwrite CallBack while
        // it is executing.
        if (auto pay = self->CallBack) pay();
    };
    // With no publisher layer the request still goes to NotSetUp along with its result handler,
    // rather than being dropped here.
    if (publisher_) publisher_->ShowAdAndVideo(adIndex, std::move(result));
    else PublisherServices::NotSetUp(adIndex, result);
}

void AD::WatchVideo(int adIndex, std::function<void()> callBack) {
    CallBack = std::move(callBack);
    // Only index 1 has a zone here. The action has already been replaced even when this returns.
    if (adIndex != 1 || !direct_ || !direct_->IsReady(RewardedZone)) return;
    direct_->Show(RewardedZone, [self = Ref<AD>(this)](DirectAds::ZoneResult result) {
        switch (result) {
            case DirectAds::ZoneResult::Failed:
                Log::Info("I swear this has never happened to me before");
                break;
            case DirectAds::ZoneResult::Skipped:
                Log::Info("Ad skipped. Son, I am dissapointed in you");
                break;
            case DirectAds::ZoneResult::Finished:
                if (self && self->CallBack) {
                    auto pay = self->CallBack;
                    pay();
                }
                Log::Info("Ad Finished. Rewarding player...");
                break;
        }
    });
}

void AD::WatchVideo_CanCancel() {
    if (direct_ && direct_->IsReady(DefaultZone)) direct_->Show(DefaultZone, nullptr);
}

bool AD::HasVideoOrGoogleAD() const {
    // Ready when either the rewarded zone or an interstitial is; without the direct service it is
    // false.
    return direct_ && (direct_->IsReady(RewardedZone) || direct_->InterstitialReady());
}

void AD::SetPlayOnce(bool b) {
    if (auto* store = scene().Get<KeyValueStore>()) {
        store->SetInt(PlayOnceKey, b ? 1 : 0);
        store->Flush();
    }
}

bool AD::IsPlayOnce() const {
    const auto* store = scene().Get<KeyValueStore>();
    return store && store->GetInt(PlayOnceKey, 0) != 0;
}

void AD::CreateAdBanner() {
    // The banner is made only once the stored flag is set; with no store the flag reads as false.
    if (!IsPlayOnce()) return;
    Log::Info("SetPlayOnce()");
    if (googleMobileAdBanner != 0) return;
    Log::Info("if(googleMobileAdBanner == null){");
    // A result of 0 means no banner, so a later call tries again.
    if (direct_) googleMobileAdBanner = direct_->CreateBottomBanner();
}

void AD::DestroyBanner() {
    if (googleMobileAdBanner == 0) return;
    if (direct_) direct_->DestroyBanner(googleMobileAdBanner);
    // Cleared so that CreateAdBanner can make a new one.
    googleMobileAdBanner = 0;
}

}  // namespace brim
