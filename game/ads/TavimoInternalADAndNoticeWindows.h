#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace brim {

class GameObject;
class Texture;
class UITexture;

// The in-house window: the ad page first, then the notice page; tapping a picture opens
// its link in the browser, the close control moves on and then removes the window.
class TavimoInternalADAndNoticeWindows : public Behaviour<TavimoInternalADAndNoticeWindows> {
public:
    Ref<UITexture> adTexture;
    Ref<UITexture> noticeTexture;
    Ref<GameObject> adWindows;
    Ref<GameObject> noticeWindows;
    std::string adUrl;
    std::string noticeUrl;
    int step = 0;

    // Each picture is fitted, keeping its shape, into the size its widget was given.
    void SetADTexture(std::shared_ptr<Texture> texture2D);
    void SetMessageTexture(std::shared_ptr<Texture> texture2D);
    void SetADUrl(const std::string& url) { adUrl = url; }
    void SetNoticeUrl(const std::string& url) { noticeUrl = url; }
    void CloseWindows();
    void OpenADUrl();
    void OpenNoticeUrl();

private:
    void OpenLink(const std::string& url);
};

}  // namespace brim
