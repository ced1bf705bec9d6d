#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/match/MatchServices.h"
#include "game/match/ServiceRef.h"
#include "game/menus/FreeGiftArea.h"

namespace brim {

class FreeGiftTimer;
class GameManager;
class Label;
class UIButtonEffect;

// The result screen: rank, kills, coins and time of the match, the reward-video offer,
// the free-gift area, the rating button and the continue control.
// The match manager writes the counts directly and then (or just before) opens it; each
// count is read after its routine's first wait, so writing it right after opening works.
class GameOverMenu : public Behaviour<GameOverMenu> {
public:
    static constexpr int VideoReward = 100;
    static constexpr int VideoPosition = -2;
    // What the reward-video area shows.
    static constexpr int VideoUndecided = 0;
    static constexpr int VideoOffered = 2;
    static constexpr int VideoJustPaid = -1;
    // The picture the offered video's button blinks to.
    static constexpr const char* VideoHighlightSprite = "Button_Yellow";

    int survicorCount = 0;
    int killCount = 0;
    int getMoneyCount = 0;
    bool isNewScore = false;
    Ref<Label> survivor_UILabel;
    Ref<Label> kill_UILabel;
    Ref<Label> getMoney_UILabel;
    Ref<Label> best_UILabel;
    Ref<Label> time_UILabel;
    Ref<GameObject> newScore;
    AudioClip di_AudioClip;
    AudioClip newBest_AudioClip;
    Ref<Label> playerMoney_UILabel;
    Ref<GameObject> waterVideo;
    Ref<UIButtonEffect> watchVideo_UIButtonEffect;
    Ref<Label> watchVideoMoney_UILabel;
    Ref<GameManager> gameManager;
    Ref<FreeGiftTimer> freeGiftTimer;
    Ref<Label> getNextFreeGiftLeftTime_UILabel;
    Ref<GameObject> getNextFreeGiftLeftTime_WaitForTime;
    Ref<GameObject> getNextFreeGiftLeftTime_GetGift;
    int freeGiftState = FreeGiftArea::NothingShown;
    ServiceRef<AdLayerApi> ad;
    int adIndex = VideoUndecided;

    void Start() override;
    void Update() override;
    void OpenMenu();
    // The screen without a match's numbers: no placement ad, no counting.
    void OpenMenu2();
    void CloseMenu();
    void SetSurvivor(int survivor) { survicorCount = survivor; }
    void SetKill(int kill) { killCount = kill; }
    void SetGetMoney(int money) { getMoneyCount = money; }
    void SetTime(const std::string& str);
    void NewScore() { isNewScore = true; }
    void CheckAD();
    void WatchVideo();
    void WatchVideoFinished();
    // The rating button: the game's store page.
    void GiveMeGrade();
    // The get-gift button; the gift window itself is opened by the button too.
    void GetFreeGift();
    void CheckFreeGiftTime();

private:
    // One count running from `start` toward the value `target` reads after `firstWait`.
    enum class Count { Survivor, Kill, Money };
    Routine PlayCount(Count which, double firstWait);
    int Target(Count which) const;
    Label* LabelOf(Count which) const;
    void ShowNewScore();
    void Reset();
    void ShowPlayerMoney();
    void StartCheckAD();
};

}  // namespace brim
