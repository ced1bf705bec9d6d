/*
 * Runs one chain per start: Start fills in the request data, GetAds_and_notice posts it, OpenAD
 * picks addresses from the answer, LoadTextures fetches the two pictures in turn, and LoadSuccess
 * holds the window back until stand-by. A missing client, a failed request, a short answer or an
 * unreadable picture ends the chain quietly, with no retry. The steps hand results on through
 * members, with `fetched_` as the single slot between Fetch and LoadTextures.
 */
#include "game/ads/TavimoInternalADAndNotice.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/platform/DownloadCache.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture.h"
#include "game/ads/TavimoInternalADAndNoticeWindows.h"
#include "game/match/GameManager.h"
#include "game/match/OnlineSettings.h"

namespace brim {

namespace {

// OpenAD reads up to index 8, so an answer needs at least nine fields.
constexpr std::size_t kAnswerFields = 9;

// The routine's frame keeps the request alive; the wait only looks at it (GCC 12 destroys
// a capture with a destructor twice inside a co_await expression).
std::function<bool()> Answered(const HttpRequest* request) {
    return [request] { return request->done(); };
}

// Splits on '|' and keeps empty fields, so positions stay fixed: "a||b" gives "a", "" and "b". An
// empty answer gives one empty field, which OpenAD rejects as too short.
std::vector<std::string> Fields(const std::string& answer) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t at; (at = answer.find('|', start)) != std::string::npos; start = at + 1)
        fields.push_back(answer.substr(start, at - start));
    fields.push_back(answer.substr(start));
    return fields;
}

}  // namespace

void TavimoInternalADAndNotice::Start() {
    // Reached only with the first-time switch on and the key still 0. This run then shows nothing
    // but stores 1, so the next start that reads it goes ahead.
    if (!IsShowTavimoAD()) {
        if (KeyValueStore* store = scene().Get<KeyValueStore>()) {
            store->SetInt(kFirstRunKey, 1);
            store->Flush();
        }
        return;
    }
    const OnlineSettings* settings = scene().Get<OnlineSettings>();
    const OnlineSettings defaults;
    if (!settings) settings = &defaults;
    if (receiveUpdatePlayerThingsURL.empty()) receiveUpdatePlayerThingsURL = settings->AdsUrl();
    if (hash.empty()) hash = settings->token;
    if (bundleIdentifier.empty()) bundleIdentifier = settings->bundleIdentifier;
    const Platform* platform = scene().Get<Platform>();
    // Without a platform the screen counts as horizontal; a square one counts as vertical.
    isHorizontal = !platform || platform->screenWidth() > platform->screenHeight();
    StartCoroutine("GetAds_and_notice", GetAds_and_notice());
}

bool TavimoInternalADAndNotice::IsShowTavimoAD() {
    const KeyValueStore* store = scene().Get<KeyValueStore>();
    const int skipped = store ? store->GetInt(kFirstRunKey, 0) : 0;
    return skipped != 0 || !dontShowTavimoADForTheFirstTime;
}

Routine TavimoInternalADAndNotice::GetAds_and_notice() {
    if (dalay > 0.0f) co_await WaitForSeconds(dalay);
    HttpClient* http = scene().Get<HttpClient>();
    if (!http) co_return;
    auto request = http->PostForm(receiveUpdatePlayerThingsURL,
                                  {{"hash", hash}, {"method", "GetAds_and_notice"}, {"myGameName", bundleIdentifier}});
    co_await WaitUntil(Answered(request.get()));
    if (request->response().error) co_return;
    OpenAD(request->response().body);
}

void TavimoInternalADAndNotice::OpenAD(const std::string& answer) {
    const std::vector<std::string> fields = Fields(answer);
    if (fields.size() < kAnswerFields) return;
    // The device's own language, not the one chosen for the menus.
    const Platform* platform = scene().Get<Platform>();
    const bool chinese = platform && platform->preferredLanguage() == "zh";
    // Fields 0 and 1 are the ad picture for a horizontal and a vertical screen, 3 and 4 the ad
    // link for other languages and for Chinese. The notice has picture and link at 5 and 6 for
    // Chinese, at 7 and 8 otherwise. Field 2 is not read here.
    _loadADTextureUrl = isHorizontal ? fields[0] : fields[1];
    _loadNoticeTextureUrl = chinese ? fields[5] : fields[7];
    _noticeUrl = chinese ? fields[6] : fields[8];
    _adUrl = chinese ? fields[4] : fields[3];
    StartCoroutine("LoadTextures", LoadTextures());
}

Routine TavimoInternalADAndNotice::LoadTextures() {
    // The downloads must run one after the other, since they share `fetched_`: each result is
    // moved out before the next Fetch clears it. If the ad picture fails, the notice is not even
    // requested.
    co_await Fetch("ad", _loadADTextureUrl);
    if (!fetched_) co_return;
    _texture2D_AD = std::move(fetched_);
    co_await Fetch("notice", _loadNoticeTextureUrl);
    if (!fetched_) co_return;
    _texture2D_Notice = std::move(fetched_);
    LoadSuccess();
}

Routine TavimoInternalADAndNotice::Fetch(std::string slot, std::string url) {
    // Cleared first, so that on any early return the caller finds null instead of an older
    // picture.
    fetched_ = nullptr;
    const OnlineSettings* settings = scene().Get<OnlineSettings>();
    const DownloadCache cache(settings ? settings->cacheDir : std::filesystem::path{});
    if (auto cached = cache.Find(slot, url)) {
        // A cached copy that does not decode is passed over, and the download below takes its
        // place.
        fetched_ = Texture::Decode(*cached);
        if (fetched_) co_return;
    }
    HttpClient* http = scene().Get<HttpClient>();
    if (!http) co_return;
    auto request = http->Get(url);
    co_await WaitUntil(Answered(request.get()));
    if (request->response().error) co_return;
    fetched_ = Texture::Decode(request->response().body);
    // Stored only after decoding, so a reply that is no picture does not enter the cache.
    if (fetched_) cache.Store(slot, url, request->response().body);
}

void TavimoInternalADAndNotice::LoadSuccess() {
    if (GameManager::gameState != GameState::StandBy) {
        // Looks again every second until the game is in stand-by.
        Invoke("LoadSuccess", 1.0, [this] { LoadSuccess(); });
        return;
    }
    ShowWindows();
}

void TavimoInternalADAndNotice::ShowWindows() {
    GameObject* source = windows_Template.get();
    // Without a template, or while an earlier window is still up, nothing is made.
    if (!source || windows) return;
    GameObject& window = scene().Instantiate(*source, windowsParent.get());
    window.SetActive(true);
    windows = &window;
    if (auto* pages = window.GetComponent<TavimoInternalADAndNoticeWindows>()) {
        pages->SetADTexture(_texture2D_AD);
        pages->SetMessageTexture(_texture2D_Notice);
        pages->SetADUrl(_adUrl);
        pages->SetNoticeUrl(_noticeUrl);
    }
}

}  // namespace brim
