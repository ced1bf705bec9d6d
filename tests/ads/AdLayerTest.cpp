// The ad layer between the screens and the publisher's services: which outcomes pay, the
// one-slot completion action, the development host, the banner flag, and the phone side's
// answers as they arrive by message.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/SqliteStore.h"
#include "engine/platform/UrlOpener.h"
#include "game/ads/AD.h"
#include "game/ads/DirectAds.h"
#include "game/ads/PhonePublisherServices.h"
#include "game/ads/PublisherServices.h"
#include "tests/support/RecordingOpener.h"

namespace brim {
namespace {

// The publisher's layer held in hand: each request waits until the test answers it.
class HeldPublisher final : public PublisherServices {
public:
    // One recorded call. The action is empty when the caller wanted no outcome, as ShowAds does.
    struct Request {
        int position;
        AdResultAction action;
    };
    std::vector<Request> requests;
    int storePages = 0;

    // Nothing is called back here, so a test can hold several requests open and answer them in
    // whatever order it likes.
    void ShowAdAndVideo(int position, AdResultAction action) override {
        requests.push_back({position, std::move(action)});
    }
    void jumpToGP() override { ++storePages; }
    // A wrong index throws from at() and fails the test, and a request without an action is passed
    // over. The request stays in the list, so later indices do not shift.
    void Answer(std::size_t i, AdOutcome outcome) {
        if (requests.at(i).action) requests[i].action(outcome);
    }
};

using testkit::RecordingOpener;

// An ad layer on a scene with a store, the publisher's layer given or absent.
class AdDesk {
public:
    // Services are provided before the scene is built, so they are in place whenever the component
    // first looks for them. A null publisher or direct service is left out altogether, which is
    // how the tests get a scene that lacks one.
    explicit AdDesk(PublisherServices* publisher, DirectAds* direct = nullptr) {
        store = SqliteStore::OpenInMemory(warnings);
        scene.Provide<KeyValueStore>(store.get());
        if (publisher) scene.Provide<PublisherServices>(publisher);
        if (direct) scene.Provide<DirectAds>(direct);
        scene.BuildScene("Ads", [this](Scene& s) { ad = &s.CreateObject("AD").AddComponent<AD>(); });
    }
    // A completion action that counts its runs into `paid`.
    std::function<void()> Payment(int& paid) {
        // The counter is held by reference and must outlive the desk, because the ad layer may
        // keep the action long after the request returns.
        return [&paid] { ++paid; };
    }

    // Declaration order matters: the scene holds plain pointers to the store, and the store was
    // given the warnings stream. Members die in reverse, so the scene goes first and the stream
    // last.
    std::ostringstream warnings;
    std::unique_ptr<SqliteStore> store;
    Scene scene;
    AD* ad = nullptr;
};

// The table shows that no single field decides payment. "An ad, not a video" has the success flag
// and the Success code but the wrong type, and "skipped for a VIP" has the flag and the type but
// the wrong code. Only the row with all three pays.
TEST(AdLayer, OnlyAVideoPlayedThroughPays) {
    struct Case {
        const char* what;
        AdOutcome outcome;
        int paid;
    } cases[] = {
        {"video played", {true, PushType::Video, AdPlayResultCode::Success, 0}, 1},
        {"an ad, not a video", {true, PushType::AD, AdPlayResultCode::Success, 0}, 0},
        {"skipped by the viewer", {false, PushType::Video, AdPlayResultCode::Skip, 0}, 0},
        {"skipped for a VIP", {true, PushType::Video, AdPlayResultCode::VIPSkip, 0}, 0},
        {"cooling down", {false, PushType::Video, AdPlayResultCode::CoolDown, 30}, 0},
        {"limit reached", {false, PushType::Video, AdPlayResultCode::Limit, 0}, 0},
        {"nothing to show", {false, PushType::Video, AdPlayResultCode::NoData, 0}, 0},
        {"offer wall", {true, PushType::PelsaWall, AdPlayResultCode::Success, 5}, 0},
    };
    for (const Case& c : cases) {
        // A new publisher and desk for each case keep a stored action or an old request from
        // reaching the next row. The publisher comes first so that it outlives the scene pointing
        // to it.
        HeldPublisher publisher;
        AdDesk desk(&publisher);
        int paid = 0;
        desk.ad->ShowVideo(-2, desk.Payment(paid));
        ASSERT_EQ(publisher.requests.size(), 1u) << c.what;
        EXPECT_EQ(publisher.requests[0].position, -2) << c.what;
        publisher.Answer(0, c.outcome);
        EXPECT_EQ(paid, c.paid) << c.what;
    }
}

// Position 0 stores the action without sending a request. Running CallBack by hand then proves
// that the slot holds the given action and not merely something callable.
TEST(AdLayer, ShowVideoZeroKeepsTheActionButAsksForNothing) {
    HeldPublisher publisher;
    AdDesk desk(&publisher);
    int paid = 0;
    desk.ad->ShowVideo(0, desk.Payment(paid));
    EXPECT_TRUE(publisher.requests.empty());
    EXPECT_EQ(paid, 0);
    ASSERT_TRUE(desk.ad->CallBack);
    desk.ad->CallBack();
    EXPECT_EQ(paid, 1) << "the stored action is the one given";
}

// The ad layer keeps one action, not one per request. Answering request 0, made for position -1,
// therefore runs what the slot holds by then, the action given with -2: first stays 0 and second
// becomes 1.
TEST(AdLayer, ANewerRequestTakesTheSlotSoTheOlderOutcomePaysTheNewerAction) {
    HeldPublisher publisher;
    AdDesk desk(&publisher);
    int first = 0, second = 0;
    desk.ad->ShowVideo(-1, desk.Payment(first));
    desk.ad->ShowVideo(-2, desk.Payment(second));
    publisher.Answer(0, {true, PushType::Video, AdPlayResultCode::Success, 0});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// Positions 1 to 4 must arrive unchanged and in order, each with an empty action, so that the end
// of a placement ad has no way to run a payment left in the slot.
TEST(AdLayer, PlacementAdsCarryNoResultAction) {
    HeldPublisher publisher;
    AdDesk desk(&publisher);
    for (int position : {1, 2, 3, 4}) desk.ad->ShowAds(position);
    ASSERT_EQ(publisher.requests.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(publisher.requests[i].position, static_cast<int>(i) + 1);
        EXPECT_FALSE(publisher.requests[i].action);
    }
}

TEST(AdLayer, WithoutAPublisherLayerAVideoFailsAtOnceAndPaysNothing) {
    AdDesk desk(nullptr);
    int paid = 0;
    desk.ad->ShowVideo(-2, desk.Payment(paid));
    desk.ad->ShowAds(2);
    EXPECT_EQ(paid, 0);
    AdOutcome got;
    // An unpaid counter cannot tell a reported failure from silence, so the fallback is also
    // called directly and its outcome compared. Position -1 must come back typed as a video with
    // the Unknown code.
    PublisherServices::NotSetUp(-1, [&](const AdOutcome& o) { got = o; });
    EXPECT_EQ(got, (AdOutcome{false, PushType::Video, AdPlayResultCode::Unknown, 0}));
}

// This host answers inside the call itself, so both payments are counted with no frame ticked. The
// sign of the position picks the type reported: -2 and -1 pay as videos, while 3 comes back as an
// AD, which would not pay.
TEST(AdLayer, TheDevelopmentHostPaysEveryVideoAtOnceAndOpensTheStorePageInTheBrowser) {
    RecordingOpener opener;
    DevelopmentHostServices host(opener);
    AdDesk desk(&host);
    int paid = 0;
    desk.ad->ShowVideo(-2, desk.Payment(paid));
    desk.ad->ShowVideo(-1, desk.Payment(paid));
    EXPECT_EQ(paid, 2);
    std::vector<AdOutcome> outcomes;
    host.ShowAdAndVideo(3, [&](const AdOutcome& o) { outcomes.push_back(o); });
    EXPECT_EQ(outcomes, (std::vector<AdOutcome>{{true, PushType::AD, AdPlayResultCode::Success, 0}}));
    host.jumpToGP();
    EXPECT_EQ(opener.opened, (std::vector<std::string>{DevelopmentHostServices::DefaultStoreUrl}));
}

TEST(AdLayer, OnlyPlainWebAddressesGoToTheSystemOpener) {
    struct Case {
        const char* url;
        bool safe;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.brimhaul.game", true},
        {"http://example.org/x", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlOpener::IsSafeWebAddress(c.url), c.safe) << c.url;
}

// The direct ads service and the banner plugin, counting what they were asked.
class CountingDirectAds final : public DirectAds {
public:
    // Both kinds of ad start out not ready, so a test has to switch on what it wants offered.
    bool rewardedReady = false;
    bool interstitialReady = false;
    int bannersMade = 0;
    std::vector<int> bannersDestroyed;
    std::function<void(ZoneResult)> handler;

    // Readiness is given for the rewarded zone alone, so asking about a wrong zone name shows up
    // as not ready.
    bool IsReady(std::string_view zone) override { return zone == AD::RewardedZone && rewardedReady; }
    // Only the latest handler is kept, and it is not run here. An empty handler therefore means
    // that no zone was shown.
    void Show(std::string_view, std::function<void(ZoneResult)> h) override { handler = std::move(h); }
    bool InterstitialReady() override { return interstitialReady; }
    // Ids start at 1, which leaves 0 free for the "no banner" value the component's field is
    // checked against.
    int CreateBottomBanner() override { return ++bannersMade; }
    void DestroyBanner(int id) override { bannersDestroyed.push_back(id); }
};

// The loop covers a flag never stored (-1), stored as false (0) and stored as true (1); the first
// two must behave alike. With the flag set, three creations make one banner, and the second
// DestroyBanner passes nothing on because the field is already back at 0.
TEST(AdLayer, TheBannerNeedsThePlayOnceFlagAndIsMadeOnlyOnce) {
    for (const int ponce : {-1, 0, 1}) {
        CountingDirectAds direct;
        AdDesk desk(nullptr, &direct);
        if (ponce >= 0) desk.ad->SetPlayOnce(ponce == 1);
        for (int i = 0; i < 3; ++i) desk.ad->CreateAdBanner();
        EXPECT_EQ(direct.bannersMade, ponce == 1 ? 1 : 0) << "Ponce " << ponce;
        desk.ad->DestroyBanner();
        desk.ad->DestroyBanner();
        EXPECT_EQ(direct.bannersDestroyed.size(), ponce == 1 ? 1u : 0u);
        EXPECT_EQ(desk.ad->googleMobileAdBanner, 0);
    }
}

// Two conditions guard the zone, readiness and index 1, and each is broken in turn while the
// handler is still empty. Only after that does a valid request set it.
TEST(AdLayer, TheRewardZonePaysOnlyWhenFinished) {
    CountingDirectAds direct;
    AdDesk desk(nullptr, &direct);
    int paid = 0;
    desk.ad->WatchVideo(1, desk.Payment(paid));
    EXPECT_FALSE(direct.handler) << "a zone that is not ready is not shown";
    direct.rewardedReady = true;
    EXPECT_TRUE(desk.ad->HasVideoOrGoogleAD());
    desk.ad->WatchVideo(2, desk.Payment(paid));
    EXPECT_FALSE(direct.handler) << "only index 1 goes to the zone";
    desk.ad->WatchVideo(1, desk.Payment(paid));
    ASSERT_TRUE(direct.handler);
    // The same handler is run three times. Skipped and Failed must neither pay nor use up the
    // action, since Finished still has to pay once afterwards.
    direct.handler(DirectAds::ZoneResult::Skipped);
    direct.handler(DirectAds::ZoneResult::Failed);
    EXPECT_EQ(paid, 0);
    direct.handler(DirectAds::ZoneResult::Finished);
    EXPECT_EQ(paid, 1);
}

// The phone form with the Android side held in hand: it names each request's receiver.
class PhoneSide final : public PhoneAdBridge {
public:
    // When false, the request is refused and no receiver name is recorded, as if the Android side
    // could not be called.
    bool reachable = true;
    std::vector<std::string> receivers;
    int storePages = 0;
    bool ShowWithCallbackName(int, const std::string& objectName) override {
        if (reachable) receivers.push_back(objectName);
        return reachable;
    }
    bool JumpToGP() override {
        ++storePages;
        return true;
    }
};

class PhoneMessages : public ::testing::Test {
protected:
    // One request; the outcomes its action received go to `got`.
    std::string Request(int position) {
        phone.ShowAdAndVideo(position, [this](const AdOutcome& o) { got.push_back(o); });
        return side.receivers.empty() ? std::string() : side.receivers.back();
    }
    // A frame is run before looking, so a receiver whose removal waits for the frame to finish is
    // not counted as still there.
    bool Exists(const std::string& name) {
        scene.Tick(0.02);
        return scene.Find(name) != nullptr;
    }

    // The services object is built from references to scene and side, so both must be declared
    // before it and outlive it.
    Scene scene;
    PhoneSide side;
    PhonePublisherServices phone{scene, side};
    std::vector<AdOutcome> got;
};

// The argument's leading number is the push type: 0 for AD, 1 for Video, 3 for PelsaWall. OnCD and
// OnPelsaWallReward add a second number after an underscore. Cooldown seconds lose their fraction
// toward zero, so "1_30.75" gives 30 and "1_-2.5" gives -2, where rounding down would give -3.
TEST_F(PhoneMessages, EachMessageBecomesItsOutcomeAndTheReceiverGoes) {
    using C = AdPlayResultCode;
    struct Case {
        const char* message;
        const char* argument;
        AdOutcome outcome;
    } cases[] = {
        {"OnSuccess", "1", {true, PushType::Video, C::Success, 0}},
        {"OnVIPSkip", "1", {true, PushType::Video, C::VIPSkip, 0}},
        {"OnFail", "0", {false, PushType::AD, C::Unknown, 0}},
        {"OnSkip", "1", {false, PushType::Video, C::Skip, 0}},
        {"OnNoData", "1", {false, PushType::Video, C::NoData, 0}},
        {"OnPlaying", "0", {false, PushType::AD, C::Playing, 0}},
        {"OnLimit", "1", {false, PushType::Video, C::Limit, 0}},
        {"OnCD", "1_30.75", {false, PushType::Video, C::CoolDown, 30}},
        {"OnCD", "1_-2.5", {false, PushType::Video, C::CoolDown, -2}},
        {"OnPelsaWallReward", "3_12", {true, PushType::PelsaWall, C::Success, 12}},
    };
    for (const Case& c : cases) {
        got.clear();
        const std::string name = Request(-2);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        ASSERT_EQ(name.rfind("AdCallback_", 0), 0u) << name;
        ASSERT_TRUE(phone.SendMessage(name, c.message, c.argument)) << c.message;
        EXPECT_EQ(got, (std::vector<AdOutcome>{c.outcome})) << c.message << " " << c.argument;
        EXPECT_FALSE(Exists(name)) << c.message;
    }
}

// SendMessage returns true here because the receiver and the message exist; the result says
// nothing about the argument. A half-valid pair such as "1_soon" or "x_30" is dropped whole, and
// "1.5" is no push type because that must be an integer. The receiver is kept, unlike after a
// readable answer.
TEST_F(PhoneMessages, AnArgumentThatIsNotANumberPassesNothingOnAndTheReceiverStays) {
    for (const auto& [message, argument] : std::vector<std::pair<const char*, const char*>>{
             {"OnSuccess", "video"}, {"OnSkip", ""}, {"OnCD", "1"}, {"OnCD", "1_soon"}, {"OnCD", "x_30"},
             {"OnPelsaWallReward", "3_"}, {"OnFail", "1.5"}}) {
        got.clear();
        const std::string name = Request(-2);
        EXPECT_TRUE(phone.SendMessage(name, message, argument));
        EXPECT_TRUE(got.empty()) << message << " " << argument;
        EXPECT_TRUE(Exists(name)) << message << " " << argument;
    }
}

// The answers come in the opposite order to the requests. Each must reach its own receiver, so
// removing the second one must leave the first working.
TEST_F(PhoneMessages, TwoRequestsHaveTheirOwnReceivers) {
    const std::string first = Request(-1);
    const std::string second = Request(-2);
    EXPECT_NE(first, second);
    ASSERT_TRUE(phone.SendMessage(second, "OnSkip", "1"));
    ASSERT_TRUE(phone.SendMessage(first, "OnSuccess", "1"));
    EXPECT_EQ(got, (std::vector<AdOutcome>{{false, PushType::Video, AdPlayResultCode::Skip, 0},
                                           {true, PushType::Video, AdPlayResultCode::Success, 0}}));
}

// The two refusals differ: a live receiver with a message it does not know, then a name no
// receiver has. Neither may deliver an outcome or use up the receiver that is waiting.
TEST_F(PhoneMessages, UnknownMessagesAndNamesAreRefused) {
    const std::string name = Request(2);
    EXPECT_FALSE(phone.SendMessage(name, "OnWhatever", "1"));
    EXPECT_FALSE(phone.SendMessage("AdCallback_0", "OnSuccess", "1"));
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(Exists(name));
}

// The receiver's name has to exist before the Android side can be asked, so a refusal must clean
// it up again. The check goes over the scene's roots because no name was handed out to search for.
TEST_F(PhoneMessages, ARequestTheAndroidSideCannotTakeLeavesNoReceiver) {
    side.reachable = false;
    phone.ShowAdAndVideo(-2, [this](const AdOutcome& o) { got.push_back(o); });
    scene.Tick(0.02);
    for (const auto& root : scene.roots()) EXPECT_NE(root->name.rfind("AdCallback_", 0), 0u) << root->name;
    EXPECT_TRUE(got.empty());
}

// This joins the two halves tested apart above: the ad layer's request goes through the phone
// services to the bridge, and the message sent back by receiver name ends in the stored payment
// action.
TEST_F(PhoneMessages, ThroughTheAdLayerAPhoneVideoPaysWhenItsSuccessArrives) {
    scene.Provide<PublisherServices>(&phone);
    AD* ad = nullptr;
    scene.BuildScene("Ads", [&](Scene& s) { ad = &s.CreateObject("AD").AddComponent<AD>(); });
    int paid = 0;
    ad->ShowVideo(-2, [&paid] { ++paid; });
    ASSERT_EQ(side.receivers.size(), 1u);
    EXPECT_EQ(paid, 0) << "nothing is paid before the phone side answers";
    ASSERT_TRUE(phone.SendMessage(side.receivers[0], "OnSuccess", "1"));
    EXPECT_EQ(paid, 1);
    phone.jumpToGP();
    EXPECT_EQ(side.storePages, 1);
}

}  // namespace
}  // namespace brim
