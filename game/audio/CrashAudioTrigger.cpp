/*
 * Plays a knock at its own position when a collider with a listed tag enters, then locks itself
 * until the delayed Unlock.
 */
#include "game/audio/CrashAudioTrigger.h"

#include <array>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/audio/AudioManager.h"

namespace brim {

namespace {
// The surfaces a bouncing grenade knocks on.
constexpr std::array<std::string_view, 4> kKnockTags = {"Untagged", "CarBody", "Lawn", "Desert"};
}  // namespace

void CrashAudioTrigger::OnTriggerEnter(Collider& other) {
    if (isLock) return;
    bool knocks = false;
    for (std::string_view tag : kKnockTags) knocks = knocks || other.CompareTag(tag);
    if (!knocks) return;
    AudioManager::PlayAudioClip_OneShot(scene(), crash, transform().position(), minDistance, volume, 1.0f);
    // Locked only after a real knock, so other colliders do not use up the interval. Entries at 0,
    // 0.1 and 0.3 s give knocks at 0 and 0.3.
    isLock = true;
    Invoke("Unlock", LockTime, [this] { Unlock(); });
}

void CrashAudioTrigger::Unlock() { isLock = false; }

}  // namespace brim
