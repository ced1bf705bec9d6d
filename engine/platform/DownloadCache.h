#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brim {

// Keeps one downloaded file per named slot (the in-house ad picture, the notice picture)
// with the address it came from, so a later run that is given the same address shows it
// without downloading it again, and a new address replaces it. A cache without a
// directory keeps nothing.
class DownloadCache {
public:
    DownloadCache() = default;
    explicit DownloadCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // The bytes stored for the slot, when they came from this same address.
    std::optional<std::string> Find(std::string_view slot, std::string_view url) const;
    // Replaces what the slot held. False when it could not be written (the game goes on).
    bool Store(std::string_view slot, std::string_view url, std::string_view bytes) const;

private:
    std::filesystem::path dir_;
};

}  // namespace brim
