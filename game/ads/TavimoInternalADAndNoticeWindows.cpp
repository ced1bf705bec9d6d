/*
 * Drives a two-page window: the picture setters fit a texture to its widget, and CloseWindows uses
 * `step` to tell the first close, which swaps pages, from the second, which destroys the object.
 */
#include "game/ads/TavimoInternalADAndNoticeWindows.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Texture.h"
#include "engine/ui/UITexture.h"

namespace brim {

namespace {

// Takes the smaller of the two ratios, so the whole picture fits: 1024x512 in a 400x400 box scales
// by 0.390625 to 400x200. The result overwrites the widget's size, so a later call would measure
// against the fitted size. A missing or empty texture leaves the widget untouched.
void Fit(UITexture* widget, std::shared_ptr<Texture> texture) {
    if (!widget || !texture || texture->width <= 0 || texture->height <= 0) return;
    const Vector2 box = widget->size;
    const float scale = std::min(box.x / static_cast<float>(texture->width), box.y / static_cast<float>(texture->height));
    widget->size = {static_cast<float>(texture->width) * scale, static_cast<float>(texture->height) * scale};
    widget->mainTexture = std::move(texture);
}

}  // namespace

void TavimoInternalADAndNoticeWindows::SetADTexture(std::shared_ptr<Texture> texture2D) {
    Fit(adTexture.get(), std::move(texture2D));
}

void TavimoInternalADAndNoticeWindows::SetMessageTexture(std::shared_ptr<Texture> texture2D) {
    Fit(noticeTexture.get(), std::move(texture2D));
}

void TavimoInternalADAndNoticeWindows::CloseWindows() {
    if (step == 0) {
        step = 1;
        if (GameObject* ad = adWindows.get()) ad->SetActive(false);
        if (GameObject* notice = noticeWindows.get()) notice->SetActive(true);
        return;
    }
    scene().Destroy(gameObject());
}

void TavimoInternalADAndNoticeWindows::OpenADUrl() { OpenLink(adUrl); }
void TavimoInternalADAndNoticeWindows::OpenNoticeUrl() { OpenLink(noticeUrl); }

void TavimoInternalADAndNoticeWindows::OpenLink(const std::string& url) {
    if (UrlOpener* opener = scene().Get<UrlOpener>()) opener->Open(url);
}

}  // namespace brim
