/*
 * Exports two C functions that the web page calls to read the game's state as JSON and to find the
 * UI control under a point. Both look at the scene last given to PageState::Attach, which main
 * sets before the page starts driving frames. Until then they answer with zeros or an empty name,
 * apart from the state and coins, which do not come from the scene.
 */
#include "app/PageState.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIRoot.h"
#include "game/match/GameManager.h"
#include "game/match/PlayerInformation.h"
#include "game/vehicles/PlayerCarControl.h"

namespace brim {

namespace {
// Borrowed, not owned: the scene must stay alive for as long as the page may call in.
const Scene* attached = nullptr;

const char* StateName(GameState state) {
    switch (state) {
        case GameState::StandBy: return "standby";
        case GameState::Start: return "playing";
        case GameState::Pause: return "paused";
        case GameState::End: return "ended";
    }
    return "unknown";
}
}  // namespace

void PageState::Attach(const Scene* scene) { attached = scene; }

}  // namespace brim

// JSON for the page: {"state":"playing","coins":12,"steer":1.0,"heading":93.5,"frames":2410}
extern "C" EMSCRIPTEN_KEEPALIVE const char* brim_page_state() {
    // Static so that the returned pointer stays valid after the call; the next call overwrites the
    // text.
    static std::string json;
    using namespace brim;
    float steer = 0.0f, heading = 0.0f;
    if (attached) {
        if (const GameObject* car = attached->FindWithTag("Player")) {
            if (const auto* control = car->GetComponent<PlayerCarControl>()) steer = control->steerInput;
            heading = car->transform().eulerAngles().y;
        }
    }
    char buf[200];
    std::snprintf(buf, sizeof buf, "{\"state\":\"%s\",\"coins\":%d,\"steer\":%.3f,\"heading\":%.2f,\"frames\":%ld}",
                  StateName(GameManager::gameState), PlayerInformation::Money(), steer, heading,
                  attached ? static_cast<long>(attached->time().frameCount) : 0L);
    json = buf;
    return json.c_str();
}

// The name of the control under a point given as fractions of the canvas from its top-left
// corner, or "" — so a page test can find and touch the game's own controls.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brim_control_at(float fx, float fy) {
    using namespace brim;
    if (!attached) return "";
    const UIRoot* root = attached->Get<UIRoot>();
    if (!root) return "";
    const Vector2 screen = root->ScreenSize();
    // The page measures down from the top and ControlAt is given y from the bottom, so fy 0.25 on
    // a screen 720 high becomes 540.
    const GameObject* control = root->ControlAt({fx * screen.x, (1.0f - fy) * screen.y});
    return control ? control->name.c_str() : "";
}
