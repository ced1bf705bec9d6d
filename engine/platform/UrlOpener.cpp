/*
 * Checks a web address and hands it to SDL, logging a warning and returning false both for an
 * address that fails the check and for one SDL cannot open.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace brim {

namespace {

class SdlUrlOpener final : public UrlOpener {
public:
    bool Open(std::string_view url) override {
        if (!IsSafeWebAddress(url)) {
            Log::Warning("not opening a link that is not a plain web address");
            return false;
        }
        // A string_view need not end in a zero byte, which SDL_OpenURL relies on, hence the copy.
        const std::string text(url);
        if (SDL_OpenURL(text.c_str()) != 0) {
            Log::Warning(std::string("cannot open ") + text + ": " + SDL_GetError());
            return false;
        }
        return true;
    }
};

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

bool UrlOpener::IsSafeWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWith(url, "https://")) rest = url.substr(8);
    else if (StartsWith(url, "http://")) rest = url.substr(7);
    else return false;
    if (rest.empty() || rest.front() == '/') return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 does; without the cast they would be negative where
        // char is signed.
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

UrlOpener& UrlOpener::System() {
    static SdlUrlOpener opener;
    return opener;
}

}  // namespace brim
