#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "game/ads/PublisherServices.h"

namespace brim {

// The receiver on a request's temporary object: the phone side answers a request by
// sending one of these messages, by name, with the kind (and for two of them the
// seconds, "kind_seconds") as text. The receiver passes the outcome on and removes its
// object. A message whose text is not a number passes nothing on, and the object stays.
class AdCallback : public Behaviour<AdCallback> {
public:
    AdResultAction resultAction;

    void OnSuccess(std::string_view kind);
    void OnVIPSkip(std::string_view kind);
    void OnFail(std::string_view kind);
    void OnSkip(std::string_view kind);
    void OnNoData(std::string_view kind);
    void OnPlaying(std::string_view kind);
    void OnLimit(std::string_view kind);
    void OnCD(std::string_view kindAndSeconds);
    void OnPelsaWallReward(std::string_view kindAndSeconds);

    // A message by its name; false for a name that is none of the nine.
    bool Receive(std::string_view message, std::string_view argument);

private:
    void Report(std::string_view message, std::string_view argument, bool success, AdPlayResultCode code,
                bool withSeconds);
};

}  // namespace brim
