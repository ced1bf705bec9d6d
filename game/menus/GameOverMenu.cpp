#include "game/menus/GameOverMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "game/audio/AudioManager.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/ReplayTweens.h"

namespace brim {

namespace {
constexpr int kStartRank = 100;
}  // namespace

// The reward video and the gift area come with the screen's own ads and gift work.
void GameOverMenu::OpenMenu() {
    if (auto* a = ad.get()) a->ShowAds(2);
    gameObject().SetActive(true);
    if (newScore) newScore->SetActive(false);
    if (best_UILabel) best_UILabel->SetText(std::to_string(PlayerInformation::theBestSurviveScore));
    if (survivor_UILabel) survivor_UILabel->SetText(std::to_string(kStartRank));
    if (kill_UILabel) kill_UILabel->SetText("0");
    if (getMoney_UILabel) getMoney_UILabel->SetText("0");
    StartCoroutine("PlaySurvivorAnimation", PlayCount(Count::Survivor, 0.25));
    StartCoroutine("PlayKillAnimation", PlayCount(Count::Kill, 1.5));
    StartCoroutine("PlayGetMoneyAnimation", PlayCount(Count::Money, 2.75));
}

void GameOverMenu::CloseMenu() {
    CancelInvoke("CheckAD");
    isNewScore = false;
    gameObject().SetActive(false);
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
    const float target = static_cast<float>(Target(which));
    const float start = down ? static_cast<float>(kStartRank) : 0.0f;
    const float speed = down ? start - target : target;
    float nowCount = start;
    int oldNum = static_cast<int>(start);
    while (down ? nowCount > target : nowCount < target) {
        const float step = static_cast<float>(scene().time().deltaTime) * speed;
        nowCount = down ? std::max(target, nowCount - step) : std::min(target, nowCount + step);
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
