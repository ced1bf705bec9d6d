// Any answer from the phone's ad side (first line the message, the rest its argument) to a
// waiting request: an outcome or nothing, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "game/ads/PhonePublisherServices.h"

namespace {
struct PhoneSide final : brim::PhoneAdBridge {
    std::vector<std::string> receivers;
    bool ShowWithCallbackName(int, const std::string& objectName) override {
        receivers.push_back(objectName);
        return true;
    }
    bool JumpToGP() override { return true; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = text.find('\n');
    const std::string_view message = text.substr(0, cut), argument = cut == text.npos ? "" : text.substr(cut + 1);
    brim::Scene scene;
    PhoneSide side;
    brim::PhonePublisherServices phone(scene, side);
    int outcomes = 0;
    phone.ShowAdAndVideo(-2, [&](const brim::AdOutcome&) { ++outcomes; });
    if (!side.receivers.empty()) phone.SendMessage(side.receivers.back(), message, argument);
    scene.Tick(0.02);
    return 0;
}
