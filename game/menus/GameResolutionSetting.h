#pragma once
#include "engine/core/Component.h"

namespace brim {

class Platform;

// Lowers the rendering resolution on large screens to 720 lines (wider on long phones,
// taller on squarer ones); the picture is scaled up to the display. The window keeps the
// size it has.
class GameResolutionSetting : public Behaviour<GameResolutionSetting> {
public:
    static inline int scaleWidth = 0;
    static inline int scaleHeight = 0;

    // Each scene load: works the reduced size out once, then alternates its width by one
    // pixel and applies it.
    void Awake() override;
    // A resized window starts over from its new size.
    void Update() override;

    // The rules for a display of that size, applied to the process-wide values.
    static void SetGameResolution(int displayWidth, int displayHeight);

private:
    void Apply(Platform& platform);
    int seenWidth_ = 0, seenHeight_ = 0;
};

}  // namespace brim
