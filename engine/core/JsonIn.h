#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/Math.h"

namespace brim {

// A checked view of one value in a content file. Absent members give the caller's default;
// present ones of the wrong kind, out of range or too many throw a ContentError naming the
// file and the value's path, so no reader goes on with half-understood data.
class JsonIn {
public:
    // Files larger than this are refused before they are read: the game's biggest is ~1 MB.
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

    // The document of `text`; a syntax error is reported at its line and column of `file`.
    static nlohmann::json Parse(std::string_view text, const std::string& file);
    // The file's document; a missing, unreadable or oversized file is a ContentError too.
    static nlohmann::json ReadFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);

    // `read` applied to the checked view of a file's document, or of `text`'s; the document
    // lives until `read` returns.
    template <class Read>
    static auto FromFile(const std::string& path, Read&& read, std::size_t maxBytes = kMaxFileBytes) {
        const nlohmann::json doc = ReadFile(path, maxBytes);
        return read(JsonIn(doc, path));
    }
    template <class Read>
    static auto FromText(std::string_view text, const std::string& file, Read&& read) {
        const nlohmann::json doc = Parse(text, file);
        return read(JsonIn(doc, file));
    }

    JsonIn(const nlohmann::json& value, std::string file, std::string where = "");

    bool Has(std::string_view key) const;
    // A member that must be there.
    JsonIn At(std::string_view key) const;
    // A member object (an empty one when absent).
    JsonIn Object(std::string_view key) const;
    // A member array's elements (none when absent), at most `maxCount` of them.
    std::vector<JsonIn> Items(std::string_view key, std::size_t maxCount) const;
    // This value as an array or an object, at most `maxCount` entries.
    std::vector<JsonIn> Elements(std::size_t maxCount) const;
    std::vector<std::pair<std::string, JsonIn>> Members(std::size_t maxCount) const;

    // Members of a plain kind; `fallback` when absent.
    std::string String(std::string_view key, std::string fallback = "") const;
    bool Bool(std::string_view key, bool fallback) const;
    int Int(std::string_view key, int fallback, int lo, int hi) const;
    float Real(std::string_view key, float fallback, float lo = -1e9f, float hi = 1e9f) const;
    // [x, y, z]; `fallback` when absent.
    Vector3 Vec3(std::string_view key, Vector3 fallback = {}) const;

    // This value itself as one of those kinds.
    std::string AsString() const;
    int AsInt(int lo, int hi) const;
    float AsReal(float lo = -1e9f, float hi = 1e9f) const;
    Vector3 AsVec3() const;
    // A file name inside a content folder: 1 to 64 letters, digits, '_' and '-', and with
    // `dots` also '.' after the first character. A name from data never leads out of its folder.
    std::string AsFileName(const char* what, bool dots) const;

    [[noreturn]] void Fail(const std::string& reason) const;
    const nlohmann::json& raw() const { return *value_; }
    const std::string& file() const { return file_; }
    const std::string& where() const { return where_; }

private:
    JsonIn Child(std::string_view key) const;
    // Whether this object has `key`; a ContentError when this is no object.
    bool Member(std::string_view key) const;
    void Expect(bool ok, const char* what) const;

    const nlohmann::json* value_;
    std::string file_, where_;
};

}  // namespace brim
