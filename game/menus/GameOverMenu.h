#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/match/MatchServices.h"
#include "game/match/ServiceRef.h"

namespace brim {

class Label;

// The result screen: rank, kills, coins and time of the match, with the continue control.
// The match manager writes the counts directly and then (or just before) opens it; each
// count is read after its routine's first wait, so writing it right after opening works.
class GameOverMenu : public Behaviour<GameOverMenu> {
public:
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
    ServiceRef<AdLayerApi> ad;

    void OpenMenu();
    void CloseMenu();
    void SetSurvivor(int survivor) { survicorCount = survivor; }
    void SetKill(int kill) { killCount = kill; }
    void SetGetMoney(int money) { getMoneyCount = money; }
    void SetTime(const std::string& str);
    void NewScore() { isNewScore = true; }

private:
    // One count running from `start` toward the value `target` reads after `firstWait`.
    enum class Count { Survivor, Kill, Money };
    Routine PlayCount(Count which, double firstWait);
    int Target(Count which) const;
    Label* LabelOf(Count which) const;
    void ShowNewScore();
};

}  // namespace brim
