/*
 * Answers an ad request before the call returns, with no ad shown: NotSetUp reports a failure, the
 * development host a success, and an empty action is skipped.
 */
#include "game/ads/PublisherServices.h"

#include "engine/platform/UrlOpener.h"

namespace brim {

void PublisherServices::NotSetUp(int position, const AdResultAction& resultAction) {
    if (resultAction) resultAction({false, KindOf(position), AdPlayResultCode::Unknown, 0});
}

void DevelopmentHostServices::ShowAdAndVideo(int position, AdResultAction resultAction) {
    if (resultAction) resultAction({true, KindOf(position), AdPlayResultCode::Success, 0});
}

void DevelopmentHostServices::jumpToGP() { opener_.Open(storeUrl_); }

}  // namespace brim
