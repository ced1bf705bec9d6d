#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/match/ServiceRef.h"
#include "game/world/DistrictName.h"
#include "game/world/WorldServices.h"

namespace brim {

// Announces in the broadcast feed each district the player's car drives into, once per
// change of district.
class DistrictSystem : public Behaviour<DistrictSystem> {
public:
    // None and A to N; random district draws take 1 up to this, excluded.
    static constexpr int kDistrictNameCount = 15;

    ServiceRef<BroadcastFeedApi> broadcastSystem;
    DistrictName oldPlayerDistrict = DistrictName::None;

    void PlayerEnterNewDistrict(DistrictName newPlayerDistrict);
    void Reset() { oldPlayerDistrict = DistrictName::None; }

    // "A" to "N", or "None".
    static std::string_view PrintedName(DistrictName name);
    static constexpr const char* kAnnouncementKey = "Broadcast District";
    // The line in the UI language: "你已进入A地区", "You entered District A".
    static std::string AnnouncementFor(DistrictName name);
};

}  // namespace brim
