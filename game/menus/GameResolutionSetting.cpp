#include "game/menus/GameResolutionSetting.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace brim {

namespace {

// Whether a size worked out before still suits this display: of its shape (within the pixel
// the rounding and the alternation take) and narrower than it. A window resized between two
// scene loads, or a new window, would otherwise get the old shape stretched onto it.
bool SuitsDisplay(int width, int height, int displayWidth, int displayHeight) {
    const float r = static_cast<float>(displayWidth) / static_cast<float>(displayHeight);
    return std::fabs(static_cast<float>(width) - r * static_cast<float>(height)) <= 3.0f && width - 1 < displayWidth;
}

}  // namespace

void GameResolutionSetting::SetGameResolution(int displayWidth, int displayHeight) {
    if (displayWidth <= 0 || displayHeight <= 0) return;
    if (scaleWidth > 0 && scaleHeight > 0 && !SuitsDisplay(scaleWidth, scaleHeight, displayWidth, displayHeight))
        scaleWidth = scaleHeight = 0;
    if (scaleWidth == 0 && scaleHeight == 0) {
        const float r = static_cast<float>(displayWidth) / static_cast<float>(displayHeight);
        constexpr float kWide = 1.7777778f;
        int w = 1280, h = 720;
        if (r > kWide) w = static_cast<int>(std::floor(r * 720.0f));
        else if (r < kWide) h = static_cast<int>(std::floor(1280.0f / r));
        if (static_cast<float>(w) / static_cast<float>(displayWidth) < 1.0f) {
            scaleWidth = w;
            scaleHeight = h;
        }
    }
    if (scaleWidth > 0 && scaleHeight > 0) scaleWidth += scaleWidth % 2 == 0 ? 1 : -1;
}

void GameResolutionSetting::Awake() {
    if (auto* platform = scene().Get<Platform>()) Apply(*platform);
}

void GameResolutionSetting::Update() {
    Platform* platform = scene().Get<Platform>();
    if (!platform) return;
    if (platform->drawableWidth() == seenWidth_ && platform->drawableHeight() == seenHeight_) return;
    scaleWidth = 0;
    scaleHeight = 0;
    Apply(*platform);
}

void GameResolutionSetting::Apply(Platform& platform) {
    seenWidth_ = platform.drawableWidth();
    seenHeight_ = platform.drawableHeight();
    SetGameResolution(seenWidth_, seenHeight_);
    platform.SetResolution(scaleWidth, scaleHeight);
}

}  // namespace brim
