#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace brim {

class GameObject;
class Texture;

// Once per start of the app: asks the studio's server for one in-house ad and one notice
// for this screen's orientation and the device's language, downloads both pictures, waits
// until the game is in stand-by and then shows them in the in-house window.
class TavimoInternalADAndNotice : public Behaviour<TavimoInternalADAndNotice> {
public:
    static constexpr const char* kFirstRunKey = "HDTVAD";

    // Filled from the scene's OnlineSettings at Start when left empty.
    std::string receiveUpdatePlayerThingsURL;
    std::string hash;
    std::string bundleIdentifier;
    float dalay = 0.0f;
    bool dontShowTavimoADForTheFirstTime = false;
    bool isHorizontal = false;
    std::string _loadADTextureUrl;
    std::string _loadNoticeTextureUrl;
    std::string _adUrl;
    std::string _noticeUrl;
    std::shared_ptr<Texture> _texture2D_AD;
    std::shared_ptr<Texture> _texture2D_Notice;

    // The window to make once the pictures are in, and where to put it.
    Ref<GameObject> windows_Template;
    Ref<GameObject> windowsParent;
    // The window made from the template, while it is up.
    Ref<GameObject> windows;

    void Start() override;
    bool IsShowTavimoAD();
    // Reads the answer's nine fields and starts the downloads; an answer with fewer
    // fields is no ad this run.
    void OpenAD(const std::string& answer);
    void LoadSuccess();

private:
    Routine GetAds_and_notice();
    Routine LoadTextures();
    // Into `slot`'s picture: the cached copy for this address, else a download.
    Routine Fetch(std::string slot, std::string url);
    void ShowWindows();

    std::shared_ptr<Texture> fetched_;
};

}  // namespace brim
