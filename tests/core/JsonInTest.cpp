// The checked view of content values: what each accessor accepts, and the place and reason
// it gives for what it refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/JsonIn.h"

namespace brim {
namespace {

// Reads member "v" of `{"v": <value>}` with `read`; the message of the refusal, or "" when read.
std::string Refusal(const std::string& value, const std::function<void(const JsonIn&)>& read) {
    // The value is pasted in as raw JSON, so text needs its own quotes, as in "\"4\"". Parsing
    // sits outside the try block, so a malformed value escapes as an exception instead of passing
    // for a refusal.
    const nlohmann::json doc = JsonIn::Parse("{\"v\": " + value + "}", "f.json");
    try {
        read(JsonIn(doc, "f.json"));
        return "";
    } catch (const ContentError& e) {
        return e.what();
    }
}

TEST(JsonInTest, NumbersAreHeldToTheirRangeAtBothEnds) {
    // The arguments are name, default, lowest and highest value. The default 0 lies outside 1 to
    // 16 but plays no part, because "v" is present.
    const auto whole = [](const JsonIn& j) { j.Int("v", 0, 1, 16); };
    const auto real = [](const JsonIn& j) { j.Real("v", 0, 0.5f, 2); };
    // Two of the large values catch narrowing: 4294967297 is 2^32 + 1 and would become 1 if cut to
    // 32 bits, while 18446744073709551615 would read as -1 if taken as signed 64-bit. Both
    // messages must show the number as written.
    const struct {
        const char* value;
        std::function<void(const JsonIn&)> read;
        const char* refusal;  // "" when the value is taken
    } cases[] = {
        {"1", whole, ""},
        {"16", whole, ""},
        // From 0 up the parser keeps numbers unsigned; the lower bound must still hold.
        {"0", whole, "f.json: /v: expected a whole number from 1 to 16, got 0"},
        {"17", whole, "f.json: /v: expected a whole number from 1 to 16, got 17"},
        {"-3", whole, "f.json: /v: expected a whole number from 1 to 16, got -3"},
        {"18446744073709551615", whole, "f.json: /v: expected a whole number from 1 to 16, got 18446744073709551615"},
        {"4294967297", whole, "f.json: /v: expected a whole number from 1 to 16, got 4294967297"},
        {"2.5", whole, "f.json: /v: expected a whole number, got a fraction"},
        {"\"4\"", whole, "f.json: /v: expected a whole number, got text"},
        {"1", real, ""},
        {"0.25", real, "f.json: /v: expected a number from 0.5 to 2, got 0.25"},
        {"3", real, "f.json: /v: expected a number from 0.5 to 2, got 3"},
        {"null", real, "f.json: /v: expected a number, got null"},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.value, c.read), c.refusal) << c.value;

    // Negative ranges: every value from 0 up lies above them.
    EXPECT_EQ(Refusal("0", [](const JsonIn& j) { j.Int("v", -1, -9, -1); }),
              "f.json: /v: expected a whole number from -9 to -1, got 0");
    EXPECT_EQ(Refusal("-5", [](const JsonIn& j) { j.Int("v", -1, -9, -1); }), "");
}

TEST(JsonInTest, AbsentMembersGiveTheDefaultAndTooManyEntriesAreRefused) {
    const nlohmann::json doc = JsonIn::Parse(R"({"list": [1, 2, 3], "o": {}})", "f.json");
    const JsonIn j(doc, "f.json");
    // An absent member yields the default, here 7, without an exception.
    EXPECT_EQ(j.Int("missing", 7, 0, 9), 7);
    EXPECT_EQ(j.String("missing", "x"), "x");
    EXPECT_EQ(j.Items("missing", 1).size(), 0u);
    // The limit is inclusive: three entries fit a limit of 3 and are refused at 2.
    EXPECT_EQ(j.Items("list", 3).size(), 3u);
    EXPECT_THROW(j.Items("list", 2), ContentError);
    // At takes no default, so an absent member is an error here.
    EXPECT_THROW(j.At("missing"), ContentError);
    // The member exists but is an array, which is refused as an object.
    EXPECT_THROW(j.Object("list"), ContentError);
}

TEST(JsonInTest, FileNamesFromDataCannotLeaveTheirFolder) {
    // The flag decides whether a dot may appear inside the name; the same accessor serves both
    // rules.
    const auto withDots = [](const JsonIn& j) { j.At("v").AsFileName("file name", true); };
    const auto stem = [](const JsonIn& j) { j.At("v").AsFileName("model name", false); };
    for (const char* ok : {"\"Fire_AK47.wav\"", "\"Taxi\"", "\"a-b.c\""}) EXPECT_EQ(Refusal(ok, withDots), "") << ok;
    // Covers empty text, parent folders, separators of both kinds, a leading dot, an absolute
    // path, an overlong name and a value that is not text. The backslash case is escaped twice,
    // once for C++ and once for JSON, and arrives as a\b.
    for (const char* bad : {"\"\"", "\"../save.db\"", "\"a/b\"", "\".hidden\"", "\"/etc/passwd\"", "\"a\\\\b\"",
                            "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"", "3"})
        EXPECT_NE(Refusal(bad, withDots), "") << bad;
    EXPECT_EQ(Refusal("\"Tank01\"", stem), "");
    EXPECT_EQ(Refusal("\"Taxi.v2\"", stem), "f.json: /v: a model name has only letters, digits, '_' and '-', got 'Taxi.v2'");
}

TEST(JsonInTest, SyntaxErrorsGiveTheLineAndColumn) {
    try {
        JsonIn::Parse("{\n  \"a\": 1,\n  \"b\": @\n}", "f.json");
        // Reached only if Parse accepts the text; without it the test would pass with nothing
        // checked.
        ADD_FAILURE() << "parsed";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "f.json");
        // Both numbers count from 1: on the third line two spaces, "b", the colon and a space fill
        // columns 1 to 7, so the @ stands at 8.
        EXPECT_EQ(e.where(), "3:8");
    }
}

}  // namespace
}  // namespace brim
