#pragma once
#include <optional>
#include <string>

namespace brim {

// The folder the game's content (cars, island, sounds, texts, pictures) is read from.
// Chosen once per process: `--assets DIR`, else $BRIMHAUL_ASSETS, else next to the
// executable, so a build tree and an installed tree both run from anywhere.
class AssetsDir {
public:
    static constexpr const char* kEnvironment = "BRIMHAUL_ASSETS";

    // The folder in use; found on first use unless Use() chose one. Empty when nothing
    // was found (every read then fails and says which file it wanted).
    static const std::string& Root();
    // The command line's choice; wins over everything else.
    static void Use(const std::string& dir);
    // Where the content would be found without Use(): the environment variable when set,
    // else the first of the executable's neighbours that exists; nullopt when none does.
    static std::optional<std::string> Locate();
    // The places Locate() tries next to the executable, nearest first.
    static std::string SearchedPlaces();

private:
    static std::optional<std::string>& Chosen();
};

}  // namespace brim
