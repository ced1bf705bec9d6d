// Any bytes as the in-house ad server's answer and the pictures it names: the text up to the
// first NUL byte is the answer to the ads request, what follows is every picture download.
// The ad and notice are shown or not, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SqliteStore.h"
#include "fuzz/AnsweringHttp.h"
#include "game/ads/TavimoInternalADAndNotice.h"
#include "game/match/GameManager.h"

namespace {

using namespace brim;

struct InHouseAds {
    std::ostringstream warnings;
    std::unique_ptr<SqliteStore> store = SqliteStore::OpenInMemory(warnings);
    HeadlessPlatform platform{1280, 720, "zh_CN"};
    fuzz::AnsweringHttp http;
    Scene scene;
    TavimoInternalADAndNotice* ads = nullptr;

    InHouseAds() {
        Log::SetSink([](std::string_view, std::string_view) {});
        GameManager::gameState = GameState::StandBy;
        scene.Provide<KeyValueStore>(store.get());
        scene.Provide<Platform>(&platform);
        http.Attach(scene);
        scene.BuildScene("ads", [this](Scene& s) {
            // No window template: the pictures are decoded and kept, nothing is opened.
            ads = &s.CreateObject("TavimoInternalADAndNotice").AddComponent<TavimoInternalADAndNotice>();
            ads->isHorizontal = true;
        });
        scene.Tick(1.0 / 60.0);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static InHouseAds* inHouse = new InHouseAds;
    InHouseAds& a = *inHouse;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = bytes.find('\0');
    a.http.getAnswer = cut == bytes.npos ? std::string() : std::string(bytes.substr(cut + 1));
    a.ads->_texture2D_AD = a.ads->_texture2D_Notice = nullptr;
    a.ads->OpenAD(std::string(bytes.substr(0, cut)));
    for (int i = 0; i < 4; ++i) a.scene.Tick(1.0 / 60.0);
    return 0;
}
