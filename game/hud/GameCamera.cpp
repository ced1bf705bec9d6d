#include "game/hud/GameCamera.h"

#include "engine/core/Scene.h"

namespace brim {

void GameCamera::Active() {
    minSize = 18.0f;
    InvokeRepeating("FindPlayer", 0.1, 0.1, [this] { FindPlayer(); });
}

void GameCamera::FindPlayer() {
    GameObject* car = scene().FindWithTag("Player");
    if (!car) return;
    player = car;
    oldPosition = car->transform().position();
    CancelInvoke("FindPlayer");
}

void GameCamera::SetPosition(const Vector3& position) { transform().SetPosition(position); }

Vector3 GameCamera::ReferencePoint() const {
    if (player) return player->transform().position();
    return transform().position();
}

}  // namespace brim
