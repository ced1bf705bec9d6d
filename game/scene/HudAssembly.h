#pragma once
#include <string>

#include "game/hud/PersonSpeak.h"
#include "game/scene/MenuAssembly.h"
#include "game/scene/WorldAssembly.h"

namespace brim {

class BroadcastSystem;
class GameManager;
class Scene;

// Builds the broadcast feed on the UI root and the driver's voice on their tagged objects,
// and hands the feed to the match manager and the district announcements.
class HudAssembly {
public:
    // Seconds a feed line stays fully shown before it fades out and removes itself.
    static constexpr float LineShowSeconds = 4.0f;
    static constexpr float LineFadeSeconds = 1.0f;

    static void Build(Scene& scene, GameManager& manager, const MenuAssembly::Screens& screens,
                      const WorldAssembly::World& world);
    // The feed on the object tagged "BroadcastSystem" (made when missing), under `uiRoot`
    // when there is one, with its line template.
    static BroadcastSystem& BuildBroadcastSystem(Scene& scene, GameObject* uiRoot);
    // Voice_<kind>_<en|zh>_<n> clips from `soundsDir`, n counting from 1 while files exist.
    static PersonSpeak::VoiceClips LoadVoice(const std::string& soundsDir, const std::string& kind);
    // The voice on the object tagged "PersonSpeak" (made when missing), clips from `soundsDir`.
    static PersonSpeak& BuildPersonSpeak(Scene& scene, const std::string& soundsDir);
};

}  // namespace brim
