#pragma once
#include <string_view>

namespace brim {

// Opens a web address in the system's browser (or the store app, on a phone).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the address was refused or the system could not open it.
    virtual bool Open(std::string_view url) = 0;

    // Only plain http(s) addresses with no spaces or control characters go out: the
    // address is handed to another program, which must not read it as anything else.
    static bool IsSafeWebAddress(std::string_view url);

    // The system's opener: SDL_OpenURL, which starts xdg-open (or the platform's own)
    // with the address as one argument, never through a shell.
    static UrlOpener& System();
};

}  // namespace brim
