#pragma once
#include <functional>
#include <string_view>

namespace brim {

// An ads service with reward zones and a mobile-ads plugin for banners and interstitials,
// reached directly rather than through the publisher layer. Only a phone build has one;
// without it nothing is ever ready and no banner exists.
class DirectAds {
public:
    enum class ZoneResult { Failed, Skipped, Finished };

    virtual ~DirectAds() = default;
    virtual bool IsReady(std::string_view zone) = 0;
    // `handler` may be empty; otherwise it receives the zone's one result.
    virtual void Show(std::string_view zone, std::function<void(ZoneResult)> handler) = 0;
    virtual bool InterstitialReady() = 0;
    // A smart banner anchored at the bottom centre of the screen; its id, or 0 when none.
    virtual int CreateBottomBanner() = 0;
    virtual void DestroyBanner(int id) = 0;
};

}  // namespace brim
