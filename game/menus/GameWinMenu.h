#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/match/MatchServices.h"
#include "game/match/ServiceRef.h"

namespace brim {

class GameManager;
class Label;

// The victory screen: a timed show of the caption, the fanfare and the win bonus, then
// its control (on `buttons`) that leads to the result screen. Its timers run on the
// scaled clock, so the first half second passes in the match's slow motion.
class GameWinMenu : public Behaviour<GameWinMenu> {
public:
    Ref<GameObject> buttons;
    Ref<GameObject> particleCamera;
    Ref<GameObject> win;
    Ref<GameObject> win_cn_UILabel;
    Ref<GameObject> win_en_UILabel;
    Ref<Label> playerMoney_UILabel;
    Ref<Label> add_playerMoney_UILabel;
    Ref<GameManager> gameManager;
    AudioClip audioClip;
    ServiceRef<AdLayerApi> ad;

    void OpenMenu();
    void CloseMenu();

    void ShowUI();
    void OpenParticleCamera();
    void PlayAudio();
    void ShowAddPlayerMoney();
    void ShowPlayerMoney();
    void Button();
    void HideAddMoneyUI();
};

}  // namespace brim
