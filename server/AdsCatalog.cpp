/*
 * Loads ads.json into a default entry and optional entries per game, then joins one entry into the
 * answer text. Load checks each field through ReadEntry, and a single bad entry refuses the whole
 * catalog. Answer can therefore join the stored values without checking them again.
 */
#include "server/AdsCatalog.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

namespace brim::server {

namespace {

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
// It is case-sensitive.
bool IsAbsoluteWebAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

// A plain file name inside the directory, of characters an address carries as they are.
bool IsLocalFile(const std::filesystem::path& dir, const std::string& name) {
    // Refusing a leading dot rules out "." and "..", and the character test below refuses slashes,
    // so a name cannot point outside the directory.
    if (name.empty() || name[0] == '.') return false;
    // The cast matters because isalnum is undefined for negative char values.
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    // With an error code the check returns false on a file system error instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / name, ec);
}

// Stops at the first bad field and describes it in error. The entry may be partly filled by then,
// so it must not be used after a false result.
bool ReadEntry(const nlohmann::json& j, const std::filesystem::path& dir, AdsCatalog::Entry& e, std::string* error) {
    struct Field {
        const char* name;
        std::string* out;
        bool image;
    };
    const Field fields[] = {{"adImageLandscape", &e.adImageLandscape, true},
                            {"adImagePortrait", &e.adImagePortrait, true},
                            {"adLink", &e.adLink, false},
                            {"adLinkChinese", &e.adLinkChinese, false},
                            {"noticeImageChinese", &e.noticeImageChinese, true},
                            {"noticeLinkChinese", &e.noticeLinkChinese, false},
                            {"noticeImage", &e.noticeImage, true},
                            {"noticeLink", &e.noticeLink, false}};
    for (const Field& f : fields) {
        if (!j.contains(f.name) || !j[f.name].is_string()) {
            *error = std::string("\"") + f.name + "\" is missing or not text";
            return false;
        }
        *f.out = j[f.name].get<std::string>();
        // An image must be a local file, while a link may also be a web address. Such an address
        // may not contain "|", which would split it into two fields of the answer.
        const bool ok = f.image ? IsLocalFile(dir, *f.out)
                                : (IsAbsoluteWebAddress(*f.out) && f.out->find('|') == std::string::npos) ||
                                      IsLocalFile(dir, *f.out);
        if (!ok) {
            *error = std::string("\"") + f.name + "\": \"" + *f.out + "\" is not " +
                     (f.image ? "a file of the ads directory" : "an http(s) address or a file of the ads directory");
            return false;
        }
    }
    return true;
}

std::string Address(const std::string& value, const std::string& base) {
    return IsAbsoluteWebAddress(value) ? value : base + value;
}

}  // namespace

std::optional<AdsCatalog> AdsCatalog::Load(const std::filesystem::path& dir, std::string* error) {
    const std::filesystem::path file = dir / "ads.json";
    std::ifstream in(file);
    if (!in) {
        *error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    // Exceptions are turned off here, so a syntax error yields a discarded value that the next
    // test catches.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    AdsCatalog catalog;
    // Stays empty as long as nothing is wrong; the test after the chain relies on that.
    std::string why;
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
    } else if (!j.contains("default") || !ReadEntry(j["default"], dir, catalog.fallback_, &why)) {
        // When "default" is absent, ReadEntry never ran and left no reason, so one is supplied
        // here.
        if (why.empty()) why = "\"default\" is missing";
        why = "default: " + why;
    } else if (j.contains("games")) {
        if (!j["games"].is_object()) why = "\"games\" is not an object";
        else
            for (const auto& [bundle, entry] : j["games"].items()) {
                Entry e;
                if (!ReadEntry(entry, dir, e, &why)) {
                    why = bundle + ": " + why;
                    break;
                }
                catalog.games_.emplace(bundle, std::move(e));
            }
    }
    if (!why.empty()) {
        *error = file.string() + ": " + why;
        return std::nullopt;
    }
    return catalog;
}

// An unknown game gets the default entry. The empty field between the two bars keeps its place, so
// the fields after it hold their positions.
std::string AdsCatalog::Answer(const std::string& bundle, const std::string& base) const {
    auto it = games_.find(bundle);
    const Entry& e = it == games_.end() ? fallback_ : it->second;
    // Field 2 is not read by the game.
    return Address(e.adImageLandscape, base) + "|" + Address(e.adImagePortrait, base) + "||" +
           Address(e.adLink, base) + "|" + Address(e.adLinkChinese, base) + "|" +
           Address(e.noticeImageChinese, base) + "|" + Address(e.noticeLinkChinese, base) + "|" +
           Address(e.noticeImage, base) + "|" + Address(e.noticeLink, base);
}

}  // namespace brim::server
