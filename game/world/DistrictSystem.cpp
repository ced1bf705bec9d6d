#include "game/world/DistrictSystem.h"

#include <array>

namespace brim {

std::string_view DistrictSystem::PrintedName(DistrictName name) {
    static constexpr std::array<std::string_view, kDistrictNameCount> kNames = {
        "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N"};
    const int i = static_cast<int>(name);
    return i >= 0 && i < kDistrictNameCount ? kNames[static_cast<std::size_t>(i)] : kNames[0];
}

std::string DistrictSystem::AnnouncementFor(DistrictName name) {
    return "你已进入" + std::string(PrintedName(name)) + "地区";
}

void DistrictSystem::PlayerEnterNewDistrict(DistrictName newPlayerDistrict) {
    if (newPlayerDistrict == oldPlayerDistrict) return;
    oldPlayerDistrict = newPlayerDistrict;
    if (broadcastSystem) broadcastSystem->AddNewBroadcastMessage(AnnouncementFor(newPlayerDistrict));
}

}  // namespace brim
