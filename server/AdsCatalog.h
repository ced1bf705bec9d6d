#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace brim::server {

// What the in-house ad answer offers each asking game, read from ads.json in the ads
// directory. Images are files of that directory; links are absolute http(s) addresses or
// files of that directory too.
class AdsCatalog {
public:
    struct Entry {
        std::string adImageLandscape, adImagePortrait;
        std::string adLink, adLinkChinese;
        std::string noticeImageChinese, noticeLinkChinese;
        std::string noticeImage, noticeLink;
    };

    // Nothing, with `error` saying why, when the file is missing or wrong.
    static std::optional<AdsCatalog> Load(const std::filesystem::path& dir, std::string* error);

    // The nine "|"-separated fields for the game with this package name (the catalog's
    // default when it has no entry of its own). `base` ends in "/" and is where the
    // directory is served.
    std::string Answer(const std::string& bundle, const std::string& base) const;

private:
    Entry fallback_;
    std::map<std::string, Entry, std::less<>> games_;
};

}  // namespace brim::server
