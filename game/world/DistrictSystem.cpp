/*
 * Turns a district entry into one localized broadcast line, remembering the last district so that
 * repeats stay silent.
 */
#include "game/world/DistrictSystem.h"

#include <array>

#include "engine/ui/Localization.h"

namespace brim {

std::string_view DistrictSystem::PrintedName(DistrictName name) {
    static constexpr std::array<std::string_view, kDistrictNameCount> kNames = {
        "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N"};
    const int i = static_cast<int>(name);
    // Values outside the enum print as "None" instead of reading past the table.
    return i >= 0 && i < kDistrictNameCount ? kNames[static_cast<std::size_t>(i)] : kNames[0];
}

std::string DistrictSystem::AnnouncementFor(DistrictName name) {
    // Without the tables the Chinese line still reads right; "{0}" is where the name goes.
    std::string line = Localization::Has(kAnnouncementKey) ? Localization::Get(kAnnouncementKey) : "你已进入{0}地区";
    const std::size_t at = line.find("{0}");
    // The 3 is the length of "{0}"; a line without the placeholder is returned unchanged.
    if (at != std::string::npos) line.replace(at, 3, PrintedName(name));
    return line;
}

void DistrictSystem::PlayerEnterNewDistrict(DistrictName newPlayerDistrict) {
    // Crossing between two volumes of A announces once, while A, B, A announces three times.
    if (newPlayerDistrict == oldPlayerDistrict) return;
    oldPlayerDistrict = newPlayerDistrict;
    if (broadcastSystem) broadcastSystem->AddNewBroadcastMessage(AnnouncementFor(newPlayerDistrict));
}

}  // namespace brim
