/*
 * Requests the load once, at Start, unless the name is empty.
 */
#include "game/match/LoadNextScene.h"

#include "engine/core/Scene.h"

namespace brim {

void LoadNextScene::Start() {
    if (!loadSceneName.empty()) scene().LoadScene(loadSceneName, true);
}

}  // namespace brim
