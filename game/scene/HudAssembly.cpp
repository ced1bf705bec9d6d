/*
 * Sets up the message feed and the spoken lines of the HUD. Build places the feed under the HUD,
 * shares it with the manager, the layout and the districts, and then loads the voice clips from
 * disk. Both components go on tagged objects, which are reused when the scene already has them.
 */
#include "game/scene/HudAssembly.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UIAnchor.h"
#include "game/hud/BroadcastMessage.h"
#include "game/hud/BroadcastSystem.h"
#include "game/hud/HudLayout.h"
#include "game/match/GameManager.h"
#include "game/scene/VehicleAssembly.h"
#include "game/world/DistrictSystem.h"

namespace brim {

namespace {

// GameScene creates these tagged objects earlier; making a second one would leave two objects with
// the same tag.
GameObject& TaggedObject(Scene& scene, const char* tag) {
    if (GameObject* obj = scene.FindWithTag(tag)) return *obj;
    GameObject& obj = scene.CreateObject(tag);
    obj.SetTag(tag);
    return obj;
}

// One feed line: white outlined text that stays, fades out and then removes itself.
GameObject& BuildLineTemplate(Scene& scene) {
    GameObject& line = scene.CreateTemplate("BroadcastMessage");
    auto& label = line.AddComponent<Label>();
    label.fontSize = 26;
    label.outline = true;
    label.outlineColor = {0.08f, 0.08f, 0.1f, 1};
    auto& message = line.AddComponent<BroadcastMessage>();
    auto& fade = line.AddComponent<TweenAlpha>();
    fade.from = 1.0f;
    fade.to = 0.0f;
    // The line stays fully opaque for the delay and then fades, so it lives for the sum of both
    // times before onFinished removes it.
    fade.delay = HudAssembly::LineShowSeconds;
    fade.duration = HudAssembly::LineFadeSeconds;
    fade.method = TweenMethod::EaseIn;
    // The copy of this Ref in each line points at that line's own BroadcastMessage.
    fade.onFinished.push_back([self = Ref<BroadcastMessage>(&message)] {
        if (self) self->DestroyMessage();
    });
    return line;
}

}  // namespace

BroadcastSystem& HudAssembly::BuildBroadcastSystem(Scene& scene, GameObject* uiRoot) {
    GameObject& obj = TaggedObject(scene, "BroadcastSystem");
    // With a null uiRoot the feed is still built, but its object keeps the parent it has.
    if (uiRoot) obj.transform().SetParent(&uiRoot->transform(), false);
    // Low in the middle: below the player's car, above the edge markers, clear of the turbo control.
    auto& anchor = obj.AddComponent<UIAnchor>();
    anchor.side = UIAnchor::Side::Bottom;
    anchor.offset = {0, 130};
    auto& feed = obj.AddComponent<BroadcastSystem>();
    feed.broadcastMessage_Template = &BuildLineTemplate(scene);
    return feed;
}

// Collects the clips of one kind for both languages, from names such as Voice_Hurt_en_1.ogg.
PersonSpeak::VoiceClips HudAssembly::LoadVoice(const std::string& soundsDir, const std::string& kind) {
    PersonSpeak::VoiceClips voice;
    for (const char* language : {"en", "zh"}) {
        std::vector<AudioClip>& clips = std::string(language) == "zh" ? voice.zh : voice.en;
        // Numbers start at 1 and the first missing file ends the search: with files 1, 2 and 4,
        // the fourth is not loaded. A file that exists but gives an empty clip is skipped and the
        // count goes on.
        for (int n = 1;; ++n) {
            const std::string path = soundsDir + "/Voice_" + kind + "_" + language + "_" + std::to_string(n) + ".ogg";
            // With an error code, exists does not throw on a file system error; the file then
            // counts as missing.
            std::error_code ec;
            if (!std::filesystem::exists(path, ec)) break;
            if (AudioClip clip = AudioClip::Load(path)) clips.push_back(std::move(clip));
        }
        if (clips.empty())
            Log::Warning("HudAssembly: no " + std::string(language) + " voice clips for " + kind + " in " + soundsDir);
    }
    return voice;
}

PersonSpeak& HudAssembly::BuildPersonSpeak(Scene& scene, const std::string& soundsDir) {
    auto& speak = TaggedObject(scene, "PersonSpeak").AddComponent<PersonSpeak>();
    speak.voice_EatSomething = LoadVoice(soundsDir, "EatSomething");
    speak.voice_Hurt = LoadVoice(soundsDir, "Hurt");
    speak.voice_Kill = LoadVoice(soundsDir, "Kill");
    speak.voice_Normal = LoadVoice(soundsDir, "Normal");
    return speak;
}

// The feed prefers the HUD layer and falls back to the UI root. The layout and the district system
// are optional, and each is linked only when present.
void HudAssembly::Build(Scene& scene, GameManager& manager, const MenuAssembly::Screens& screens,
                        const WorldAssembly::World& world) {
    BroadcastSystem& feed = BuildBroadcastSystem(scene, screens.hudLayer ? screens.hudLayer : screens.uiRoot);
    manager.broadcastSystem = &feed;
    if (screens.hudLayout) screens.hudLayout->feed = &feed.gameObject();
    if (DistrictSystem* districts = world.districtSystem.get()) districts->broadcastSystem = &feed;
    BuildPersonSpeak(scene, VehicleAssembly::DefaultAssetsRoot() + "/sounds");
}

}  // namespace brim
