#include "game/scene/OnlineAssembly.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/menus/GameNetwork.h"

namespace brim {

void OnlineAssembly::Build(Scene& scene) {
    GameObject* tagged = scene.FindWithTag("GameNetwork");
    GameObject& obj = tagged ? *tagged : scene.CreateObject("GameNetwork");
    obj.SetTag("GameNetwork");
    obj.AddComponent<GameNetwork>();
}

}  // namespace brim
