// After a match: the result screen's reward video and free-gift area, the gift window,
// the rating prompt's countdown and the first-run tutorial.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "game/ads/AD.h"
#include "game/ads/PublisherServices.h"
#include "game/hud/UIButtonEffect.h"
#include "game/match/FormatConvetor.h"
#include "game/menus/GameGiftMenu.h"
#include "game/menus/GameOverMenu.h"
#include "game/menus/GameTutorial.h"
#include "game/menus/RateWindow.h"
#include "game/menus/Tutorial.h"
#include "game/menus/WinLabel.h"
#include "tests/menus/GiftClock.h"

namespace brim::giftkit {
namespace {

// The publisher's layer answering every request with one outcome, at once.
class AnsweringPublisher final : public PublisherServices {
public:
    // By default a video played to its end, the one kind of answer that earns the reward.
    AdOutcome answer{true, PushType::Video, AdPlayResultCode::Success, 0};
    int requests = 0;
    int storePages = 0;
    void ShowAdAndVideo(int, AdResultAction action) override {
        ++requests;
        // Answers before returning, so a payment can be checked on the line after WatchVideo with
        // no frame in between.
        if (action) action(answer);
    }
    void jumpToGP() override { ++storePages; }
};

// Creates a child object with a label on it. The object belongs to the scene, so the reference is
// good only as long as the scene keeps it.
Label& LabelOn(Scene& s, const char* name, GameObject* parent, bool active = true) {
    GameObject& obj = s.CreateObject(name, parent);
    obj.SetActive(active);
    return obj.AddComponent<Label>();
}

// The result screen with its reward and gift parts, the real ad layer and gift timer.
class ResultScreen : public ::testing::Test, public GiftClockFixture {
protected:
    void SetUp() override {
        Random::Seed(17);
        scene.Provide<PublisherServices>(&publisher);
        Build([this](Scene& s) {
            ad = &s.CreateObject("AD").AddComponent<AD>();
            GameObject& obj = s.CreateObject("GameOverMenu");
            // The menu starts hidden, so a test decides with OpenMenu when the ad request and the
            // offer begin.
            obj.SetActive(false);
            menu = &obj.AddComponent<GameOverMenu>();
            menu->ad = ad;
            menu->freeGiftTimer = timer;
            menu->playerMoney_UILabel = &LabelOn(s, "PlayerMoney", &obj, false);
            GameObject& video = s.CreateObject("WatchVideo", &obj);
            video.SetActive(false);
            menu->waterVideo = &video;
            menu->watchVideoMoney_UILabel = &LabelOn(s, "WatchVideoMoney", &video);
            GameObject& button = s.CreateObject("WatchVideoButton", &video);
            videoSprite = &button.AddComponent<Sprite>();
            videoSprite->spriteName = "Button_Green";
            auto& blink = button.AddComponent<UIButtonEffect>();
            blink.buttonEffect = ButtonEffect::Alternates;
            blink.playAtStart = true;
            blink.duration = 0.5f;
            // Only the normal sprite is named here; the yellow one that the blink test expects is
            // not set by this fixture.
            blink.spriteName_normal = "Button_Green";
            menu->watchVideo_UIButtonEffect = &blink;
            GameObject& waiting = s.CreateObject("WaitForTime", &obj);
            menu->getNextFreeGiftLeftTime_WaitForTime = &waiting;
            menu->getNextFreeGiftLeftTime_UILabel = &LabelOn(s, "LeftTime", &waiting);
            menu->getNextFreeGiftLeftTime_GetGift = &s.CreateObject("GetGift", &obj);
        });
    }
    // An empty reference counts as not shown, and so does an active object under a hidden parent.
    // The checks on activeSelf ask only about the object's own switch.
    bool Shown(const Ref<GameObject>& obj) { return obj && obj->activeInHierarchy(); }
    std::string Countdown() { return menu->getNextFreeGiftLeftTime_UILabel->text; }

    AnsweringPublisher publisher;
    AD* ad = nullptr;
    GameOverMenu* menu = nullptr;
    Sprite* videoSprite = nullptr;
};

TEST_F(ResultScreen, TwoVideosPayTwoHundredAndTheBalancePopsHalfASecondAfterEach) {
    PlayerInformation::SetMoney(50);
    menu->OpenMenu();
    EXPECT_TRUE(Shown(menu->waterVideo)) << "offered at once";
    EXPECT_EQ(menu->watchVideoMoney_UILabel->text, "+100");
    EXPECT_FALSE(menu->playerMoney_UILabel->gameObject().activeSelf());

    menu->WatchVideo();
    EXPECT_EQ(PlayerInformation::Money(), 150);
    EXPECT_EQ(store->GetInt("Money"), 150);
    EXPECT_FALSE(Shown(menu->waterVideo));
    // The offer is hidden after a payment, and while it is hidden the call does nothing: it pays
    // no money and sends no request.
    menu->WatchVideo();
    EXPECT_EQ(PlayerInformation::Money(), 150) << "no second video before the offer is back";
    RunFor(0.4);
    EXPECT_FALSE(menu->playerMoney_UILabel->gameObject().activeSelf());
    // 0.4 s and then 0.6 s after the payment bracket the half second after which the balance
    // appears.
    RunFor(0.2);
    EXPECT_TRUE(menu->playerMoney_UILabel->gameObject().activeSelf());
    EXPECT_EQ(menu->playerMoney_UILabel->text, "150");

    RunFor(0.5);
    ASSERT_TRUE(Shown(menu->waterVideo)) << "offered again within a second";
    menu->WatchVideo();
    RunFor(0.6);
    EXPECT_EQ(PlayerInformation::Money(), 250);
    EXPECT_EQ(menu->playerMoney_UILabel->text, "250");
    // Opening the menu asks for one ad by itself. The call made while the offer was hidden adds
    // nothing, so the total is 3 and not 4.
    EXPECT_EQ(publisher.requests, 1 + 2) << "the placement ad and two videos";
}

TEST_F(ResultScreen, TheOfferedVideoBlinksToYellow) {
    menu->OpenMenu();
    std::set<std::string> seen;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        // A set forgets order and repeats, so the test does not depend on the blink's phase, yet a
        // third sprite name would still fail it.
        seen.insert(videoSprite->spriteName);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Button_Green", "Button_Yellow"}));
}

TEST_F(ResultScreen, AVideoThatWasNotPlayedThroughPaysNothingAndKeepsTheOffer) {
    // The reward needs a successful result and the video type together. The middle case succeeds
    // but is a plain ad, and the other two are videos that were skipped or over the limit.
    for (const AdOutcome outcome : {AdOutcome{false, PushType::Video, AdPlayResultCode::Skip, 0},
                                    AdOutcome{true, PushType::AD, AdPlayResultCode::Success, 0},
                                    AdOutcome{false, PushType::Video, AdPlayResultCode::Limit, 0}}) {
        publisher.answer = outcome;
        menu->OpenMenu();
        menu->WatchVideo();
        RunFor(1.0);
        EXPECT_EQ(PlayerInformation::Money(), 0);
        EXPECT_TRUE(Shown(menu->waterVideo));
        EXPECT_FALSE(menu->playerMoney_UILabel->gameObject().activeSelf());
        // Closing puts the menu back to its unopened state, so the next outcome starts from a
        // fresh OpenMenu.
        menu->CloseMenu();
    }
}

TEST_F(ResultScreen, TheGiftAreaShowsConnectingThenTheCountdownThenTheButton) {
    // The wait is 10800 s, so a gift taken 3600 s ago leaves 7200 s, and the first tick brings
    // that to 7199.
    LastGiftSecondsBefore(3600);
    // Gives the timer time to send its date request, which stays unanswered until AnswerLatest.
    RunFor(2.0);
    menu->OpenMenu();
    Frames(1);
    EXPECT_EQ(menu->freeGiftState, FreeGiftArea::Connecting);
    EXPECT_EQ(Countdown(), Localization::Get("Connecting"));
    EXPECT_TRUE(Shown(menu->getNextFreeGiftLeftTime_WaitForTime));
    EXPECT_FALSE(Shown(menu->getNextFreeGiftLeftTime_GetGift));

    AnswerLatest();
    Frames(1);  // the first tick: 7199
    RunFor(1.0);
    EXPECT_EQ(menu->freeGiftState, FreeGiftArea::CountingDown);
    // The label is rewritten only by this check, so calling it just before the comparison keeps
    // label and timer on the same second.
    menu->CheckFreeGiftTime();
    EXPECT_EQ(Countdown(), FormatConvetor::TimeFormatTo_hh_mm_ss(timer->leftSecond));
    EXPECT_LT(timer->leftSecond, 7200);

    // Skips the remaining two hours; the next tick takes the timer to zero.
    timer->leftSecond = 1;
    RunFor(2.0);
    EXPECT_EQ(menu->freeGiftState, FreeGiftArea::Ready);
    EXPECT_FALSE(Shown(menu->getNextFreeGiftLeftTime_WaitForTime));
    EXPECT_TRUE(Shown(menu->getNextFreeGiftLeftTime_GetGift));

    menu->GetFreeGift();
    const std::string stored = PlayerInformation::TheLastGotFreeGiftDateTime();
    menu->GetFreeGift();
    EXPECT_EQ(PlayerInformation::TheLastGotFreeGiftDateTime(), stored) << "a second tap takes nothing more";
    // The gift starts a full wait of 10800 s. One tick makes it 10799, which reads 2:59:59, and
    // the menu's own check has then replaced the button with the countdown.
    RunFor(1.1);
    EXPECT_EQ(menu->freeGiftState, FreeGiftArea::CountingDown);
    EXPECT_EQ(Countdown(), "2:59:59");
    EXPECT_FALSE(Shown(menu->getNextFreeGiftLeftTime_GetGift));
}

TEST_F(ResultScreen, TheFirstTickShowsOneFiftyNineFiftyNine) {
    LastGiftSecondsBefore(3600);
    RunFor(2.0);
    AnswerLatest();
    Frames(1);
    ASSERT_EQ(timer->leftSecond, 7199);
    menu->OpenMenu();
    menu->CheckFreeGiftTime();
    // 7199 = 1 * 3600 + 59 * 60 + 59.
    EXPECT_EQ(Countdown(), "1:59:59");
}

TEST_F(ResultScreen, TheRatingButtonOpensTheStorePage) {
    // Works on a menu that was never opened: the request goes through the ad layer straight to the
    // publisher.
    menu->GiveMeGrade();
    EXPECT_EQ(publisher.storePages, 1);
}

// The gift window with three small coins.
class GiftWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(17);
        // The player's data is static; forgetting it makes the balance start from 0, as the
        // running sum in the test assumes.
        PlayerInformation::ForgetLoadedDatas();
        scene.BuildScene("Gift", [this](Scene& s) {
            GameObject& obj = s.CreateObject("GameGiftMenu");
            obj.SetActive(false);
            menu = &obj.AddComponent<GameGiftMenu>();
            menu->bigMoney = &s.CreateObject("BigMoney", &obj);
            menu->gameMoney_UILabel = &LabelOn(s, "GameMoney", &obj, false);
            Label& amount = LabelOn(s, "Amount", &obj, false);
            menu->getMoneyCount_UILabel = &amount;
            menu->getMoneyCount_TweenScale = &amount.gameObject().AddComponent<TweenScale>();
            for (int i = 0; i < 3; ++i) {
                GameObject& coin = s.CreateObject("SmallMoney" + std::to_string(i), &obj);
                coin.SetActive(false);
                menu->smallMoney_TweenPositions.push_back(&coin.AddComponent<TweenPosition>());
            }
            GameObject& back = s.CreateObject("Back", &obj);
            back.SetActive(false);
            menu->backButton = &back;
        });
    }
    void TearDown() override { PlayerInformation::ForgetLoadedDatas(); }
    void RunFor(double seconds) {
        // Adding 0.5 rounds to whole ticks, so a product such as 35.999 still gives 36 and not 35.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) scene.Tick(1.0 / 60.0);
    }

    Scene scene;
    GameGiftMenu* menu = nullptr;
};

TEST_F(GiftWindow, EachGiftPaysOneAmountInRangeAndScattersTheCoinsInTheWindow) {
    int balance = 0;
    for (int gift = 0; gift < 40; ++gift) {
        menu->OpenMenu();
        menu->GetGift();
        // Must pay nothing: the amount is added to the sum once below, so a second payment would
        // make the balance too large.
        menu->GetGift();  // a second tap on the coin that is gone
        ASSERT_GE(menu->getMoneyCount, GameGiftMenu::MinGift);
        ASSERT_LE(menu->getMoneyCount, GameGiftMenu::MaxGift);
        balance += menu->getMoneyCount;
        ASSERT_EQ(PlayerInformation::Money(), balance) << "paid once";
        EXPECT_EQ(menu->getMoneyCount_UILabel->text, "+" + std::to_string(menu->getMoneyCount));
        for (const auto& coin : menu->smallMoney_TweenPositions) {
            EXPECT_TRUE(coin->gameObject().activeSelf());
            // The coins' targets may lie up to 380 to either side and 270 up or down from the
            // centre, so none lands outside the window.
            EXPECT_LE(std::abs(coin->to.x), 380.0f);
            EXPECT_LE(std::abs(coin->to.y), 270.0f);
            EXPECT_EQ(coin->to.z, 0.0f);
        }
        RunFor(0.6);
        EXPECT_EQ(menu->gameMoney_UILabel->text, std::to_string(balance));
        EXPECT_FALSE(menu->backButton->activeSelf()) << "the back button waits a second";
        // Brings the total to 1.1 s, just past the second the button waits.
        RunFor(0.5);
        ASSERT_TRUE(menu->backButton->activeSelf());
        menu->CloseMenu();
        // Closing has to undo everything the gift changed, since the loop opens the same window
        // again: the big coin returns, and the small ones go back to the centre and are hidden.
        EXPECT_TRUE(menu->bigMoney->activeSelf());
        for (const auto& coin : menu->smallMoney_TweenPositions) {
            EXPECT_FALSE(coin->gameObject().activeSelf());
            EXPECT_EQ(coin->transform().localPosition(), Vector3(0, 0, 0));
        }
        EXPECT_FALSE(menu->getMoneyCount_UILabel->gameObject().activeSelf());
        EXPECT_FALSE(menu->gameMoney_UILabel->gameObject().activeSelf());
    }
}

TEST(RatePrompt, IsShowCountsTheStoredValueDown) {
    struct Case {
        const char* what;
        int stored;  // -1: no key
        bool shown;
        // The value left in the store by the call. Above 1 it drops by one and the prompt stays
        // away; at 1, at 0 or with no key the prompt shows and the value goes to 10. After a
        // prompt, nine calls are therefore refused (10 down to 1) and the tenth shows it again.
        int after;
    } cases[] = {{"no key", -1, true, 10}, {"0", 0, true, 10}, {"2", 2, false, 1}, {"1", 1, true, 10},
                 {"10", 10, false, 9}};
    for (const Case& c : cases) {
        std::ostringstream warnings;
        // A new store for each case, declared before the scene that is given a pointer to it, so
        // the scene is destroyed first.
        auto store = SqliteStore::OpenInMemory(warnings);
        if (c.stored >= 0) store->SetInt("Rate", c.stored);
        Scene scene;
        scene.Provide<KeyValueStore>(store.get());
        RateWindow& rate = scene.CreateObject("RateWindow").AddComponent<RateWindow>();
        EXPECT_EQ(rate.IsShow(), c.shown) << c.what;
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(store->GetInt("Rate", -1), c.after) << c.what;
    }
}

// Pages in both languages under a series; each page's close button starts hidden.
class TutorialSeries : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerInformation::ForgetLoadedDatas();
        store = SqliteStore::OpenInMemory(warnings);
        PlayerInformation::SetStore(store.get());
        scene.BuildScene("Tutorial", [this](Scene& s) {
            series = &s.CreateObject("GameTutorial").AddComponent<GameTutorial>();
            // Builds one hidden page with its hidden close button. Being hidden, it freezes
            // nothing until the series opens it.
            auto page = [&](const std::string& name) {
                GameObject& obj = s.CreateObject(name);
                obj.SetActive(false);
                Tutorial& t = obj.AddComponent<Tutorial>();
                GameObject& close = s.CreateObject("EndButton", &obj);
                close.SetActive(false);
                t.endButton = &close;
                return Ref<Tutorial>(&t);
            };
            // The two lists differ in names and length, so a test can tell which language's pages
            // were opened.
            for (int i = 0; i < 3; ++i) series->tutorials_en.push_back(page("en" + std::to_string(i)));
            for (int i = 0; i < 2; ++i) series->tutorials_cn.push_back(page("cn" + std::to_string(i)));
        });
    }
    void TearDown() override {
        // Language, store and loaded data are shared by the whole process. They are put back here,
        // while the store member is still alive, so that no later test reads a dead pointer or
        // Chinese pages.
        Localization::SetLanguage(Localization::kEnglish);
        PlayerInformation::SetStore(nullptr);
        PlayerInformation::ForgetLoadedDatas();
    }
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) scene.Tick(1.0 / 60.0);
    }
    // The page shown now, or null.
    Tutorial* Open() {
        // Searches the lists of both languages, so a page opened in the wrong one is found and
        // then fails the check on its name.
        for (auto* list : {&series->tutorials_en, &series->tutorials_cn})
            for (const auto& t : *list)
                if (t->gameObject().activeSelf()) return t.get();
        return nullptr;
    }

    std::ostringstream warnings;
    std::unique_ptr<SqliteStore> store;
    Scene scene;
    GameTutorial* series = nullptr;
};

TEST_F(TutorialSeries, EveryPageFreezesTheMatchAndTheLastOneStoresTheTutorialAsFinished) {
    series->CheckTutorialWasFinished();
    for (int page = 0; page < 3; ++page) {
        Tutorial* shown = Open();
        ASSERT_NE(shown, nullptr) << page;
        EXPECT_EQ(shown->gameObject().name, "en" + std::to_string(page));
        EXPECT_EQ(scene.time().timeScale, 0.0f) << page;
        EXPECT_FALSE(PlayerInformation::wasTutorialFinished);
        const double before = scene.time().time;
        // 0.9 s and then 0.2 s more bracket the one second after which the button appears. Game
        // time stands still at scale 0, so a delay on the game clock would never end and the
        // player could not leave the page.
        RunFor(0.9);
        EXPECT_FALSE(shown->endButton->activeSelf()) << "hidden for the first real second";
        RunFor(0.2);
        EXPECT_TRUE(shown->endButton->activeSelf()) << "shown after it, with the game clock stopped";
        EXPECT_EQ(scene.time().time, before);
        shown->CloseTutorial();
        // If this second call advanced the series, a page would be skipped and the name check of
        // the next round would fail.
        shown->CloseTutorial();  // a double tap closes one page only
    }
    EXPECT_EQ(Open(), nullptr);
    // The match runs again only after the last page; the pages before it hand the frozen clock on
    // to the next.
    EXPECT_EQ(scene.time().timeScale, 1.0f);
    EXPECT_TRUE(PlayerInformation::wasTutorialFinished);
    EXPECT_EQ(store->GetInt("TutorialFinished"), 1);
}

TEST_F(TutorialSeries, AFinishedTutorialNeverFreezesAMatchStart) {
    // Marks the tutorial as done before the check, which must then open nothing and leave the
    // clock running.
    PlayerInformation::TutorialFinish();
    series->CheckTutorialWasFinished();
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(scene.time().timeScale, 1.0f);
}

TEST_F(TutorialSeries, ThePagesAreThoseOfTheLanguage) {
    // The texts are loaded before the language is chosen, and the assertion below stops the test
    // if the switch did not take effect.
    Localization::Load(Localization::DefaultDir());
    Localization::SetLanguage(Localization::kChinese);
    ASSERT_EQ(Localization::language(), Localization::kChinese);
    series->CheckTutorialWasFinished();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Open()->gameObject().name, "cn0");
}

TEST(WinCaption, EnglishIsSpeltInThreeStepsHalfASecondApartAfterAPause) {
    Scene scene;
    WinLabel* caption = nullptr;
    scene.BuildScene("Win", [&](Scene& s) {
        GameObject& obj = s.CreateObject("WinLabel");
        caption = &obj.AddComponent<WinLabel>();
        caption->win_UILabel = &obj.AddComponent<Label>();
    });
    // Leftover text from an earlier win, which Active must clear at once; otherwise it would stand
    // through the first second.
    caption->win_UILabel->SetText("old");
    caption->Active();
    const std::string expected[] = {"", "  W", "  W I", "  W I N", "  W I N"};
    // The steps come at 1.0, 1.5 and 2.0 s. The first sample is 0.05 s before the first step and
    // the next three are 0.05 s after one, while the one at 4.0 s shows that nothing is added
    // later.
    const double at[] = {0.95, 1.05, 1.55, 2.05, 4.0};
    double t = 0.0;
    for (int i = 0; i < 5; ++i) {
        // The time carries on from the previous sample and is not restarted, so the entries must
        // be in rising order.
        while (t < at[i]) {
            scene.Tick(1.0 / 60.0);
            t += 1.0 / 60.0;
        }
        EXPECT_EQ(caption->win_UILabel->text, expected[i]) << "at " << at[i];
    }
    caption->Reset();
    EXPECT_EQ(caption->win_UILabel->text, "");
}

}  // namespace
}  // namespace brim::giftkit
