#pragma once
#include <functional>
#include <string>
#include <utility>

namespace brim {

// What the publisher's layer played: an ad, a reward video or its offer wall.
enum class PushType { AD = 0, Video = 1, PelsaWall = 3 };

enum class AdPlayResultCode {
    Success = 0,
    VIPSkip = 1,   // skipped for a privileged player
    CoolDown = 2,
    Limit = 3,     // the day's limit is reached
    Playing = 4,   // another ad is on screen
    NoData = 5,    // nothing to show
    Skip = 6,      // the viewer skipped it
    Unknown = 7,
};

// One outcome, as the layer reports it. `number` is the cool-down or reward time the
// phone side names, in whole seconds; 0 when none.
struct AdOutcome {
    bool success = false;
    PushType kind = PushType::AD;
    AdPlayResultCode code = AdPlayResultCode::Unknown;
    int number = 0;

    friend bool operator==(const AdOutcome&, const AdOutcome&) = default;
};

using AdResultAction = std::function<void(const AdOutcome&)>;

// The publisher's services layer as the game uses it: ads and reward videos at numbered
// placements (positive for ads, negative for videos), and the game's store page. One
// per run, provided to the scene; a phone build provides its own form.
class PublisherServices {
public:
    virtual ~PublisherServices() = default;

    // `resultAction` (may be empty) receives at most one outcome, on the main thread.
    virtual void ShowAdAndVideo(int position, AdResultAction resultAction) = 0;
    virtual void jumpToGP() = 0;

    static PushType KindOf(int position) { return position < 0 ? PushType::Video : PushType::AD; }
    // What a request gets when no layer is set up: a failure, at once.
    static void NotSetUp(int position, const AdResultAction& resultAction);
};

class UrlOpener;

// The development host (every desktop build): there is no ad network, so every request
// succeeds at once, and the store page opens in the system's browser.
class DevelopmentHostServices final : public PublisherServices {
public:
    static constexpr const char* DefaultStoreUrl =
        "https://play.google.com/store/apps/details?id=com.brimhaul.game";

    explicit DevelopmentHostServices(UrlOpener& opener, std::string storeUrl = DefaultStoreUrl)
        : opener_(opener), storeUrl_(std::move(storeUrl)) {}

    void ShowAdAndVideo(int position, AdResultAction resultAction) override;
    void jumpToGP() override;

private:
    UrlOpener& opener_;
    std::string storeUrl_;
};

}  // namespace brim
