#include "game/match/GameObjectCheck.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace brim {

void GameObjectCheck::Start() {
    if (!gameCamera) {
        if (GameObject* rig = scene().FindWithTag("GameCamera")) gameCamera = rig->GetComponent<GameCamera>();
    }
    Invoke("CheckDistance", Random::Range(1.0f, 2.1f), [this] { CheckDistance(); });
}

void GameObjectCheck::NextCheckRange(float d, float& lo, float& hi) {
    // The nearest band counts as the first, so an object right at the player still
    // waits about a second instead of a negative delay.
    int n = std::max(1, static_cast<int>(std::ceil(d / kShowDistance)));
    hi = (n - 1) * 1.5f + 1.01f;
    lo = std::max(hi - 1.5f, 1.0f);
}

void GameObjectCheck::CheckDistance() {
    float lo = 1.0f, hi = 1.01f;
    if (gameCamera) {
        float d = Vector3::Distance(gameCamera->ReferencePoint(), transform().position());
        if (d < kShowDistance) {
            if (!isShow) Show();
        } else if (isShow) {
            Hide();
        }
        NextCheckRange(d, lo, hi);
    }
    Invoke("CheckDistance", Random::Range(lo, hi), [this] { CheckDistance(); });
}

void GameObjectCheck::Show() {
    isShow = true;
    gameObject().SetActive(true);
}

void GameObjectCheck::Hide() {
    isShow = false;
    gameObject().SetActive(false);
}

}  // namespace brim
