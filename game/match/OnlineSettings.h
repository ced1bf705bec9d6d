#pragma once
#include <filesystem>
#include <string>

namespace brim {

// Where the ranking and in-house ad server is and the word every client sends it. The app
// fills it from its flags and environment and provides it to the scene; without it the
// clients use these defaults, a server on this machine.
struct OnlineSettings {
    static constexpr const char* kDefaultServerUrl = "http://127.0.0.1:8018/";
    static constexpr const char* kDefaultToken = "brimhaul";

    // Ends in "/"; the scripts' names are appended to it.
    std::string serverUrl = kDefaultServerUrl;
    std::string token = kDefaultToken;
    // The package name the in-house ad server chooses other games' ads by.
    std::string bundleIdentifier = "com.brimhaul.game";
    // Where downloaded pictures are kept between runs; empty keeps none.
    std::filesystem::path cacheDir;

    std::string RankUrl() const { return serverUrl + "brimhaul_rank.php"; }
    std::string AdsUrl() const { return serverUrl + "ads_and_notice.php"; }
};

}  // namespace brim
