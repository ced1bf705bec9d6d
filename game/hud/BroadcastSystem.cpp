#include "game/hud/BroadcastSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "game/match/GameManager.h"
#include "game/match/LaterFrames.h"

namespace brim {

namespace {

// Localisation keys of the lines' texts; a death line is its key, the count, then "Broadcast Survivors Left".
const char* DeathKey(GameBroadcastEventType type) {
    switch (type) {
        case GameBroadcastEventType::SurvivorBeKilledWithGunDown: return "Broadcast Shot";
        case GameBroadcastEventType::SurvivorBeKilledWithExplosion: return "Broadcast Blown Up";
        case GameBroadcastEventType::SurvivorDrowned: return "Broadcast Drowned";
        case GameBroadcastEventType::SurvivorDrowningBeKilledWithPoison: return "Broadcast Gassed";
        default: return nullptr;
    }
}

const char* EventKey(GameBroadcastEventType type) {
    switch (type) {
        case GameBroadcastEventType::ACertainAreaIsFierceFighting: return "Broadcast Fighting";
        case GameBroadcastEventType::SuppliesHaveBeenPutToTheSafetyPoint: return "Broadcast Supplies";
        case GameBroadcastEventType::SupplyPlaneCrashedInACertainAreaALargeNumberOfScatteredSupplies:
            return "Broadcast Plane Crash";
        default: return nullptr;
    }
}

}  // namespace

std::string BroadcastSystem::CombineContent(GameBroadcastEventType gameBroadcastEventType,
                                            const std::string& /*whoOrWhere*/) {
    if (const char* key = DeathKey(gameBroadcastEventType))
        return Localization::Get(key) + std::to_string(GameManager::leftSurvivorCount - 1) +
               Localization::Get("Broadcast Survivors Left");
    if (const char* key = EventKey(gameBroadcastEventType)) return Localization::Get(key);
    return {};
}

void BroadcastSystem::AddNewBroadcastMessage(GameBroadcastEventType gameBroadcastEventType,
                                             const std::string& whoOrWhere) {
    // Worded now (a death line counts the survivors as they are at the death) and shown a
    // frame or so later, out of the frame that pays for the event; not after a reset.
    LaterFrames::Run(*this, [this, line = CombineContent(gameBroadcastEventType, whoOrWhere), clears = clears_] {
        if (clears == clears_) AddNewBroadcastMessage(line);
    });
}

void BroadcastSystem::AddNewBroadcastMessage(const std::string& message) {
    ClearNull();
    Transform* line = InstanitateBroadcastMessage(message);
    if (!line) return;
    messageList.emplace_back(&line->gameObject());
    SetBroadcastMessagePosition();
}

void BroadcastSystem::Awake() { KeepReady(); }

void BroadcastSystem::Start() { KeepReady(); }

void BroadcastSystem::KeepReady() {
    // Only a template not kept yet: taken copies come back one at a time, never all at once.
    const GameObject* tmpl = broadcastMessage_Template.get();
    if (tmpl && !ready_.Keeps(*tmpl)) ready_.Keep(scene(), *tmpl, ReadyLines);
}

std::size_t BroadcastSystem::ReadyLineCount() const {
    const GameObject* tmpl = broadcastMessage_Template.get();
    return tmpl ? ready_.Ready(*tmpl) : 0;
}

void BroadcastSystem::Welcome() {}

void BroadcastSystem::Welcome1() { AddNewBroadcastMessage(Localization::Get("Broadcast Goal")); }

void BroadcastSystem::Reset() { ClearAll(); }

void BroadcastSystem::ClearAll() {
    ++clears_;
    for (auto it = messageList.rbegin(); it != messageList.rend(); ++it)
        if (GameObject* label = it->get()) scene().Destroy(*label);
    messageList.clear();
}

void BroadcastSystem::ClearNull() {
    std::erase_if(messageList, [](const Ref<GameObject>& line) { return !line; });
}

Transform* BroadcastSystem::InstanitateBroadcastMessage(const std::string& message) {
    const GameObject* tmpl = broadcastMessage_Template.get();
    if (!tmpl) {
        Log::Warning("BroadcastSystem: no message template; line '" + message + "' not shown");
        return nullptr;
    }
    GameObject& line = ready_.Instantiate(scene(), *tmpl, &gameObject());
    ready_.TopUpLater(*this, TopUpDelay, &LaterFrames::CopyInQuietFrame);
    if (auto* label = line.GetComponentInChildren<Label>(true)) label->SetText(message);
    // A fresh copy: its display animation starts with its first frame, with nothing to restart.
    line.SetActive(true);
    line.transform().SetLocalScale(Vector3::one());
    return &line.transform();
}

void BroadcastSystem::SetBroadcastMessagePosition() {
    float height = 0.0f;
    for (auto it = messageList.rbegin(); it != messageList.rend(); ++it, height += LineSpacing)
        if (GameObject* line = it->get()) line->transform().SetLocalPosition({0.0f, height, 0.0f});
}

}  // namespace brim
