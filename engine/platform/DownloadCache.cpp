#include "engine/platform/DownloadCache.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace brim {

namespace {

std::optional<std::string> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Written beside and renamed over, so a crash never leaves half a file under the name.
bool WriteAll(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path part = path.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    return !ec;
}

}  // namespace

std::optional<std::string> DownloadCache::Find(std::string_view slot, std::string_view url) const {
    if (dir_.empty()) return std::nullopt;
    const auto stored = ReadAll(dir_ / (std::string(slot) + ".url"));
    if (!stored || *stored != url) return std::nullopt;
    return ReadAll(dir_ / (std::string(slot) + ".data"));
}

bool DownloadCache::Store(std::string_view slot, std::string_view url, std::string_view bytes) const {
    if (dir_.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const std::string name(slot);
    // The address goes last: until it is written the slot matches no address.
    std::filesystem::remove(dir_ / (name + ".url"), ec);
    return WriteAll(dir_ / (name + ".data"), bytes) && WriteAll(dir_ / (name + ".url"), url);
}

}  // namespace brim
