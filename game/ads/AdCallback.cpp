/*
 * Turns the phone side's text messages into ad outcomes. Receive finds the handler by name, each
 * handler adds its fixed success flag and code, and Report parses the text, runs the waiting
 * action and destroys the object. Text that fails to parse stops before the action is taken, so a
 * later well-formed message can still deliver the outcome.
 */
#include "game/ads/AdCallback.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace brim {

namespace {

// The whole text must be an int: "7" and "+7" give 7, while "", "7x" and 99999999999 give nothing.
// The plus is removed by hand because from_chars does not accept one.
std::optional<int> WholeNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A decimal number, truncated toward zero and held at the int limits.
std::optional<int> TruncatedDecimal(std::string_view text) {
    // strtod needs a terminating NUL, which a view into a longer text does not have.
    const std::string copy(text);
    // strtod would skip leading white space, so it is refused here.
    if (copy.empty() || std::isspace(static_cast<unsigned char>(copy.front()))) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // Trailing text such as "12s" leaves end short of the last character. NaN is refused because
    // it would pass both limit checks below and reach the cast.
    if (end != copy.c_str() + copy.size() || std::isnan(value)) return std::nullopt;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // The limits are handled before the cast, which is undefined for a double outside the int
    // range. So "1e12" gives the largest int, and "-2.9" is cast to -2.
    if (value <= lo) return std::numeric_limits<int>::min();
    if (value >= hi) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

}  // namespace

void AdCallback::OnSuccess(std::string_view kind) {
    Report("OnSuccess", kind, true, AdPlayResultCode::Success, false);
}
void AdCallback::OnVIPSkip(std::string_view kind) {
    Report("OnVIPSkip", kind, true, AdPlayResultCode::VIPSkip, false);
}
// A plain failure carries no reason, so its code is Unknown.
void AdCallback::OnFail(std::string_view kind) { Report("OnFail", kind, false, AdPlayResultCode::Unknown, false); }
void AdCallback::OnSkip(std::string_view kind) { Report("OnSkip", kind, false, AdPlayResultCode::Skip, false); }
void AdCallback::OnNoData(std::string_view kind) {
    Report("OnNoData", kind, false, AdPlayResultCode::NoData, false);
}
void AdCallback::OnPlaying(std::string_view kind) {
    Report("OnPlaying", kind, false, AdPlayResultCode::Playing, false);
}
void AdCallback::OnLimit(std::string_view kind) { Report("OnLimit", kind, false, AdPlayResultCode::Limit, false); }
void AdCallback::OnCD(std::string_view kindAndSeconds) {
    Report("OnCD", kindAndSeconds, false, AdPlayResultCode::CoolDown, true);
}
// Gives the same flag and code as OnSuccess, but its text must also carry seconds.
void AdCallback::OnPelsaWallReward(std::string_view kindAndSeconds) {
    Report("OnPelsaWallReward", kindAndSeconds, true, AdPlayResultCode::Success, true);
}

// Names must match exactly, including case. True means the name was known, even if the argument
// could not be parsed and no outcome was passed on.
bool AdCallback::Receive(std::string_view message, std::string_view argument) {
    using Handler = void (AdCallback::*)(std::string_view);
    static constexpr struct {
        std::string_view name;
        Handler handler;
    } kMessages[] = {{"OnSuccess", &AdCallback::OnSuccess}, {"OnVIPSkip", &AdCallback::OnVIPSkip},
                     {"OnFail", &AdCallback::OnFail},       {"OnSkip", &AdCallback::OnSkip},
                     {"OnNoData", &AdCallback::OnNoData},   {"OnPlaying", &AdCallback::OnPlaying},
                     {"OnLimit", &AdCallback::OnLimit},     {"OnCD", &AdCallback::OnCD},
                     {"OnPelsaWallReward", &AdCallback::OnPelsaWallReward}};
    for (const auto& m : kMessages)
        if (m.name == message) {
            (this->*m.handler)(argument);
            return true;
        }
    return false;
}

// For OnCD with "2_30.7" the kind is 2 and the seconds are 30. Messages without seconds use the
// whole argument as the kind and report 0 seconds.
void AdCallback::Report(std::string_view message, std::string_view argument, bool success, AdPlayResultCode code,
                        bool withSeconds) {
    Log::Info("ad layer: " + std::string(message) + " " + std::string(argument));
    std::string_view kindText = argument;
    int seconds = 0;
    if (withSeconds) {
        // Cuts at the first underscore; a second one lands in the seconds text and makes it fail
        // to parse.
        const auto cut = argument.find('_');
        if (cut == std::string_view::npos) {
            Log::Warning("ad layer: " + std::string(message) + " without its seconds: " + std::string(argument));
            return;
        }
        kindText = argument.substr(0, cut);
        const auto s = TruncatedDecimal(argument.substr(cut + 1));
        if (!s) {
            Log::Warning("ad layer: " + std::string(message) + " with seconds that are not a number: " +
                         std::string(argument));
            return;
        }
        seconds = *s;
    }
    const auto kind = WholeNumber(kindText);
    if (!kind) {
        Log::Warning("ad layer: " + std::string(message) + " with a kind that is not a number: " +
                     std::string(argument));
        return;
    }
    // The action may end the scene's interest in this object; take it first.
    AdResultAction action = std::move(resultAction);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. A further
    // message reaching this object then finds no action to run twice.
    resultAction = nullptr;
    if (action) action({success, static_cast<PushType>(*kind), code, seconds});
    // Reached even when there was no action, so an answered request does not leave its object
    // behind.
    scene().Destroy(gameObject());
}

}  // namespace brim
