/*
 * Shows a match's results and pays for reward videos. OpenMenu puts the labels at their starting
 * values and starts three timed counts, while a repeating check keeps the video offer up to date.
 * The offer moves through adIndex: CheckAD sets it to offered, WatchVideo acts only in that state,
 * and the payment sets it to just paid until a later check offers again. The coin balance stays
 * hidden from Reset until a payment shows it.
 */
#include "game/menus/GameOverMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "game/ads/PublisherServices.h"
#include "game/audio/AudioManager.h"
#include "game/hud/UIButtonEffect.h"
#include "game/match/GameManager.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/FreeGiftArea.h"
#include "game/menus/FreeGiftTimer.h"
#include "game/menus/ReplayTweens.h"

namespace brim {

namespace {
constexpr int kStartRank = 100;

void Show(GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}
GameObject* ObjectOf(const Ref<Label>& label) { return label ? &label->gameObject() : nullptr; }
}  // namespace

void GameOverMenu::Start() {
    // Runs from the first showing for as long as the game does.
    InvokeRepeating("CheckFreeGiftTime", 0.0, 1.0, [this] { CheckFreeGiftTime(); });
}

// Once shown, the balance follows coins from elsewhere too (the gift window over the screen).
void GameOverMenu::Update() {
    Label* balance = playerMoney_UILabel.get();
    // A hidden balance is left alone; ShowPlayerMoney writes the text itself when it brings the
    // label up.
    if (!balance || !balance->gameObject().activeInHierarchy()) return;
    if (std::string now = std::to_string(PlayerInformation::Money()); balance->text != now) balance->SetText(now);
}

void GameOverMenu::Reset() {
    // Checked here at once because the repeating check first fires a second after opening.
    CheckAD();
    Show(ObjectOf(playerMoney_UILabel), false);
}

void GameOverMenu::StartCheckAD() {
    // Cancelled first, so that opening the screen again leaves one repeating check and not two.
    CancelInvoke("CheckAD");
    InvokeRepeating("CheckAD", 1.0, 1.0, [this] { CheckAD(); });
}

void GameOverMenu::OpenMenu() {
    Reset();
    if (auto* a = ad.get()) a->ShowAds(2);
    gameObject().SetActive(true);
    if (newScore) newScore->SetActive(false);
    if (best_UILabel) best_UILabel->SetText(std::to_string(PlayerInformation::theBestSurviveScore));
    // PlayCount writes a label only when its number changes. A rank of 100 or a count of 0 never
    // enters its loop, so without these starting texts the previous match's numbers would stay.
    if (survivor_UILabel) survivor_UILabel->SetText(std::to_string(kStartRank));
    if (kill_UILabel) kill_UILabel->SetText("0");
    if (getMoney_UILabel) getMoney_UILabel->SetText("0");
    // Each count runs for one second after its wait, so they follow one another with a quarter
    // second between: rank 0.25 to 1.25, kills 1.5 to 2.5, coins 2.75 to 3.75.
    StartCoroutine("PlaySurvivorAnimation", PlayCount(Count::Survivor, 0.25));
    StartCoroutine("PlayKillAnimation", PlayCount(Count::Kill, 1.5));
    StartCoroutine("PlayGetMoneyAnimation", PlayCount(Count::Money, 2.75));
    StartCheckAD();
}

void GameOverMenu::OpenMenu2() {
    Reset();
    gameObject().SetActive(true);
    StartCheckAD();
}

void GameOverMenu::CloseMenu() {
    CancelInvoke("CheckAD");
    // Cleared for the next match, so NewScore has to be called after the previous closing.
    isNewScore = false;
    gameObject().SetActive(false);
}

// The reward provider always has a video, so the offer only has to be redrawn.
void GameOverMenu::CheckAD() {
    // Once the offer is up the repeated check costs nothing. After a payment adIndex is
    // VideoJustPaid, so the next check passes this line and can bring the offer back.
    if (adIndex == VideoOffered) return;
    auto* a = ad.get();
    if (a && !a->HasVideoAD()) return;
    adIndex = VideoOffered;
    Show(waterVideo.get(), true);
    if (watchVideoMoney_UILabel) watchVideoMoney_UILabel->SetText(std::string("+").append(std::to_string(VideoReward)));
    if (watchVideo_UIButtonEffect) watchVideo_UIButtonEffect->spriteName_highlight = VideoHighlightSprite;
}

void GameOverMenu::WatchVideo() {
    if (adIndex != VideoOffered) return;
    // The callback may run long after this call, so it holds a Ref and tests it before touching
    // the menu.
    if (auto* a = ad.get()) a->ShowVideo(VideoPosition, [self = Ref<GameOverMenu>(this)] {
        if (self) self->WatchVideoFinished();
    });
}

void GameOverMenu::WatchVideoFinished() {
    // The coins are added at once; only showing the balance waits half a second.
    PlayerInformation::AddMoney(VideoReward);
    Show(waterVideo.get(), false);
    Invoke("ShowPlayerMoney", 0.5, [this] { ShowPlayerMoney(); });
    // Blocks WatchVideo until CheckAD makes a new offer.
    adIndex = VideoJustPaid;
}

void GameOverMenu::ShowPlayerMoney() {
    if (gameManager) gameManager->PlayGetMoneySound();
    Show(ObjectOf(playerMoney_UILabel), true);
    ReplayTweens(ObjectOf(playerMoney_UILabel));
    if (playerMoney_UILabel) playerMoney_UILabel->SetText(std::to_string(PlayerInformation::Money()));
}

void GameOverMenu::GiveMeGrade() {
    if (auto* publisher = scene().Get<PublisherServices>()) publisher->jumpToGP();
}

// Only a due gift is taken.
void GameOverMenu::GetFreeGift() {
    if (auto* timer = freeGiftTimer.get(); timer && timer->canGetGift) timer->CalculateTheLastGotFreeGiftDateTime();
}

void GameOverMenu::CheckFreeGiftTime() {
    FreeGiftArea::Refresh(freeGiftTimer.get(), freeGiftState, getNextFreeGiftLeftTime_UILabel.get(),
                          getNextFreeGiftLeftTime_WaitForTime.get(), getNextFreeGiftLeftTime_GetGift.get());
}

void GameOverMenu::SetTime(const std::string& str) {
    if (time_UILabel) time_UILabel->SetText(str);
}

int GameOverMenu::Target(Count which) const {
    switch (which) {
        case Count::Survivor: return survicorCount;
        case Count::Kill: return killCount;
        case Count::Money: return getMoneyCount;
    }
    return 0;
}

Label* GameOverMenu::LabelOf(Count which) const {
    switch (which) {
        case Count::Survivor: return survivor_UILabel.get();
        case Count::Kill: return kill_UILabel.get();
        case Count::Money: return getMoney_UILabel.get();
    }
    return nullptr;
}

// The rank counts down from 100, the others up from 0, each in one second, with a tick
// and a pop whenever the shown whole number changes (at most once a frame).
Routine GameOverMenu::PlayCount(Count which, double firstWait) {
    co_await WaitForSeconds(firstWait);
    const bool down = which == Count::Survivor;
    // Read after the wait and then fixed for the whole count; a later write to the field has no
    // effect on it.
    const float target = static_cast<float>(Target(which));
    const float start = down ? static_cast<float>(kStartRank) : 0.0f;
    // The whole distance per second. A rank of 37 gives 63, so a frame of 0.02 s moves 1.26, from
    // 100 to 98.74, shown as 99.
    const float speed = down ? start - target : target;
    float nowCount = start;
    int oldNum = static_cast<int>(start);
    while (down ? nowCount > target : nowCount < target) {
        const float step = static_cast<float>(scene().time().deltaTime) * speed;
        // Clamped to the target, so a long frame can't overshoot and the last number shown is
        // exact.
        nowCount = down ? std::max(target, nowCount - step) : std::min(target, nowCount + step);
        // Rounded back toward the start, so the target appears only when the count has reached it.
        const int shown = static_cast<int>(down ? std::ceil(nowCount) : std::floor(nowCount));
        if (shown != oldNum) {
            AudioManager::PlayUISound(scene(), di_AudioClip, 0.5f);
            oldNum = shown;
            if (Label* label = LabelOf(which)) {
                label->SetText(std::to_string(shown));
                ReplayTweens(&label->gameObject());
            }
        }
        co_await NextFrame();
    }
    // Waits for the rank to settle, and also runs when the rank was 100 and there was nothing to
    // count.
    if (down && isNewScore) ShowNewScore();
}

void GameOverMenu::ShowNewScore() {
    if (newScore) {
        newScore->SetActive(true);
        ReplayTweens(newScore.get());
    }
    AudioManager::PlayUISound(scene(), newBest_AudioClip, 1.0f);
}

}  // namespace brim
