/*
 * Reads JSON content and checks each value as it is fetched. Parse and ReadFile produce the
 * document; a JsonIn then points at one value in it and carries the file name and path that errors
 * report. Named getters test for the member, step down through Child and leave the kind and range
 * checks to the As functions. Views hold pointers into the document, so it has to outlive them.
 */
#include "engine/core/JsonIn.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace brim {

namespace {
using nlohmann::json;

const char* KindOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::string: return "text";
        case json::value_t::boolean: return "true or false";
        case json::value_t::number_float: return "a fraction";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "a whole number";
        default: return "something else";
    }
}

// std::to_string writes six decimals; trailing zeros go first, then a bare point: 0.500000 becomes
// 0.5 and 100.000000 becomes 100, as the point stops the loop.
std::string Number(double v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

json JsonIn::Parse(std::string_view text, const std::string& file) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // The byte the parser stopped at, as a line and column people can go to.
        const std::size_t stop = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        // Counts the bytes before the stop. For an opening brace, a newline, two spaces and a bad
        // x, the parser stops at byte 5, so four bytes are walked and the result is 2:3. Columns
        // count bytes, so a multi-byte character takes several.
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < stop; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string reason = e.what();
        // The library's message gives its own line and column before the reason; cutting past them
        // avoids naming the place twice. A message without that form is kept whole.
        if (auto at = reason.find("column"); at != std::string::npos)
            if (auto colon = reason.find(": ", at); colon != std::string::npos) reason = reason.substr(colon + 2);
        throw ContentError(file, std::to_string(line) + ":" + std::to_string(column), reason);
    } catch (const json::exception& e) {
        // A number too large for any type the parser has, say; it names no place.
        std::string reason = e.what();
        // Drops the library's bracketed exception id from the front of the message.
        if (auto close = reason.find("] "); close != std::string::npos) reason = reason.substr(close + 2);
        throw ContentError(file, "", reason);
    }
}

json JsonIn::ReadFile(const std::string& path, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path, "", "cannot be opened");
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, hence the signed type and the test before the cast to unsigned.
    // The size limit is checked before the buffer is allocated.
    const std::streamoff size = in.tellg();
    if (size < 0) throw ContentError(path, "", "cannot be read");
    if (static_cast<std::uint64_t>(size) > maxBytes)
        throw ContentError(path, "", "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                                         " a content file may have");
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), size)) throw ContentError(path, "", "cannot be read");
    return Parse(text, path);
}

JsonIn::JsonIn(const json& value, std::string file, std::string where)
    : value_(&value), file_(std::move(file)), where_(std::move(where)) {}

// The document's root has an empty path; it is shown as "/" so that the message still names a
// place.
void JsonIn::Fail(const std::string& reason) const { throw ContentError(file_, where_.empty() ? "/" : where_, reason); }

void JsonIn::Expect(bool ok, const char* what) const {
    if (!ok) Fail(std::string("expected ") + what + ", got " + KindOf(*value_));
}

// Unlike Member, answers false rather than throwing when this value is no object.
bool JsonIn::Has(std::string_view key) const { return value_->is_object() && value_->contains(key); }

bool JsonIn::Member(std::string_view key) const {
    Expect(value_->is_object(), "an object");
    return value_->contains(key);
}

// The key must exist: operator[] on a const json has no defined result for a missing one. Callers
// ask Member first.
JsonIn JsonIn::Child(std::string_view key) const {
    return JsonIn((*value_)[std::string(key)], file_, where_ + "/" + std::string(key));
}

JsonIn JsonIn::At(std::string_view key) const {
    if (!Member(key)) Fail("'" + std::string(key) + "' is missing");
    return Child(key);
}

JsonIn JsonIn::Object(std::string_view key) const {
    // Static because the returned view keeps a pointer to it; a local object would be gone by the
    // time the caller reads.
    static const json empty = json::object();
    if (!Member(key)) {
        return JsonIn(empty, file_, where_ + "/" + std::string(key));
    }
    JsonIn child = Child(key);
    child.Expect(child.value_->is_object(), "an object");
    return child;
}

std::vector<JsonIn> JsonIn::Items(std::string_view key, std::size_t maxCount) const {
    if (!Member(key)) return {};
    JsonIn child = Child(key);
    child.Expect(child.value_->is_array(), "an array");
    return child.Elements(maxCount);
}

std::vector<JsonIn> JsonIn::Elements(std::size_t maxCount) const {
    Expect(value_->is_array(), "an array");
    // Checked before any view is built, so an oversized array costs no allocation for its
    // elements.
    if (value_->size() > maxCount)
        Fail(std::to_string(value_->size()) + " entries, more than the " + std::to_string(maxCount) + " the game uses");
    std::vector<JsonIn> out;
    out.reserve(value_->size());
    for (std::size_t i = 0; i < value_->size(); ++i) out.emplace_back((*value_)[i], file_, where_ + "/" + std::to_string(i));
    return out;
}

std::vector<std::pair<std::string, JsonIn>> JsonIn::Members(std::size_t maxCount) const {
    Expect(value_->is_object(), "an object");
    if (value_->size() > maxCount)
        Fail(std::to_string(value_->size()) + " entries, more than the " + std::to_string(maxCount) + " the game uses");
    std::vector<std::pair<std::string, JsonIn>> out;
    out.reserve(value_->size());
    for (auto it = value_->begin(); it != value_->end(); ++it)
        out.emplace_back(it.key(), JsonIn(it.value(), file_, where_ + "/" + it.key()));
    return out;
}

std::string JsonIn::AsString() const {
    Expect(value_->is_string(), "text");
    return value_->get<std::string>();
}

// A value such as 3.0 is refused, since the parser stores it as a fraction. With hi at 100,
// 4294967297 is compared as 64 bits and rejected, where a cast to int could give 1. The hi < 0
// test comes first because a negative hi cast to unsigned would become huge and let everything
// through.
int JsonIn::AsInt(int lo, int hi) const {
    Expect(value_->is_number_integer(), "a whole number");
    // Compared wide: a huge unsigned value must not wrap into range. The parser keeps every
    // value from 0 up as unsigned, so the lower bound holds for those too.
    const bool outside =
        value_->is_number_unsigned()
            ? hi < 0 || value_->get<std::uint64_t>() > static_cast<std::uint64_t>(hi) ||
                  (lo > 0 && value_->get<std::uint64_t>() < static_cast<std::uint64_t>(lo))
            : value_->get<std::int64_t>() < lo || value_->get<std::int64_t>() > hi;
    if (outside)
        Fail("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
             value_->dump());
    return value_->get<int>();
}

float JsonIn::AsReal(float lo, float hi) const {
    Expect(value_->is_number(), "a number");
    const double v = value_->get<double>();
    // The finite test is needed beside the range: NaN compares false with both bounds and would
    // pass them.
    if (!std::isfinite(v) || v < lo || v > hi)
        Fail("expected a number from " + Number(lo) + " to " + Number(hi) + ", got " + value_->dump());
    return static_cast<float>(v);
}

Vector3 JsonIn::AsVec3() const {
    Expect(value_->is_array() && value_->size() == 3, "three numbers");
    // Going through Elements gives each coordinate its own path, so a bad second number is
    // reported at index 1 of the array.
    const std::vector<JsonIn> xyz = Elements(3);
    return {xyz[0].AsReal(), xyz[1].AsReal(), xyz[2].AsReal()};
}

std::string JsonIn::AsFileName(const char* what, bool dots) const {
    std::string name = AsString();
    if (name.empty() || name.size() > 64) Fail(std::string("expected a ") + what + " of 1 to 64 characters");
    // name[0] exists because Fail throws on an empty name. Refusing a leading dot rules out "."
    // and "..", and the loop below refuses slashes, so a name stays a single path component.
    bool plain = name[0] != '.';
    for (char c : name)
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || (dots && c == '.'));
    if (!plain)
        Fail(std::string("a ") + what + " has only letters, digits, '_'" + (dots ? ", '-' and '.' (not first)" : " and '-'") +
             ", got '" + name + "'");
    return name;
}

std::string JsonIn::String(std::string_view key, std::string fallback) const {
    // The fallback stands in only for an absent key; a member present as null is an error, not a
    // default.
    return Member(key) ? Child(key).AsString() : fallback;
}

bool JsonIn::Bool(std::string_view key, bool fallback) const {
    if (!Member(key)) return fallback;
    const JsonIn child = Child(key);
    child.Expect(child.value_->is_boolean(), "true or false");
    return child.value_->get<bool>();
}

int JsonIn::Int(std::string_view key, int fallback, int lo, int hi) const {
    // The fallback is not held to the range: with -1 as fallback and 0 to 9 allowed, an absent key
    // gives -1, while -1 in the file throws.
    return Member(key) ? Child(key).AsInt(lo, hi) : fallback;
}

float JsonIn::Real(std::string_view key, float fallback, float lo, float hi) const {
    return Member(key) ? Child(key).AsReal(lo, hi) : fallback;
}

Vector3 JsonIn::Vec3(std::string_view key, Vector3 fallback) const { return Member(key) ? Child(key).AsVec3() : fallback; }

}  // namespace brim
