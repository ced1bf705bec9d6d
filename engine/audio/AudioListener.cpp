/*
 * Tries to hold the scene's one listener claim and, while it does, sends the object's position and
 * facing to the AudioDevice. The claim is tried on enable and again in each LateUpdate until it
 * succeeds; OnDisable hands it back.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace brim {

void AudioListener::OnEnable() {
    AudioDevice* device = scene().Get<AudioDevice>();
    if (!device) return;
    listening_ = device->ClaimListener(this);
    if (!listening_) Log::Warning("AudioListener on '" + gameObject().name + "': another listener is active; this one is ignored");
    else LateUpdate();
}

void AudioListener::OnDisable() {
    // A listener that was refused has no claim to give back.
    if (AudioDevice* device = scene().Get<AudioDevice>(); device && listening_) device->ReleaseListener(this);
    listening_ = false;
}

void AudioListener::LateUpdate() {
    AudioDevice* device = scene().Get<AudioDevice>();
    if (!device) return;
    // A listener refused earlier takes over once the first one has gone.
    if (!listening_) listening_ = device->ClaimListener(this);
    if (listening_) {
        const Transform& t = transform();
        device->MoveListener(this, t.position(), t.forward(), t.up());
    }
}

}  // namespace brim
