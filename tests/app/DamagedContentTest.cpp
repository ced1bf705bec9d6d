// Damaged content files stop the game with exit code 3 and a message naming the file and
// what is wrong there, never with a crash; optional content only warns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/AssetsDir.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempDir.h"

namespace brim {
namespace {

namespace fs = std::filesystem;

// Each row of the table below pairs one way to spoil a content folder with the exit code and the
// stderr text it must lead to. The loop at the end builds a fresh content tree for every row,
// applies the damage, starts the real executable on that tree as a separate process and checks how
// it ended. Only the folder to be spoiled is copied; its neighbours are links, so the damage has
// to stay inside the folder the row names. Rows with exit code 3 expect a refused start, rows with
// 0 expect a run that plays its frames and warns.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A content folder that links to the real one except for `damaged`, a copy to spoil.
fs::path ContentWithCopyOf(const fs::path& scratch, const std::string& damaged) {
    // Links keep the path they are given as their target, so the root has to be absolute for them
    // to resolve from inside the scratch folder.
    const fs::path real = AssetsDir::Root(), content = scratch / "content";
    fs::create_directories(content);
    // Only the top level is walked; what lies deeper comes along through the recursive copy or
    // through the link.
    for (const auto& entry : fs::directory_iterator(real)) {
        const fs::path name = entry.path().filename();
        // The copy is what keeps the real content whole: the rows overwrite and delete files, and
        // through a link that would reach the originals.
        if (name == damaged) fs::copy(entry.path(), content / name, fs::copy_options::recursive);
        else fs::create_directory_symlink(entry.path(), content / name);
    }
    return content;
}

// A file shorter than `bytes` comes back whole, so a cut has to be smaller than the file to damage
// it.
std::string Head(const fs::path& file, std::size_t bytes) { return testkit::ReadFile(file).substr(0, bytes); }

// One row of the table. The fields are filled by position, so their order here is the order in
// every row.
struct Damage {
    const char* name;
    const char* folder;  // the content folder the damage is in
    // Gets the copied folder itself, not the content root, and may change or remove anything in it
    // before the game starts.
    std::function<void(const fs::path& folder)> spoil;
    int exitCode;
    // Messages are split into parts where the exact position or wording between them is left open,
    // as in "projectiles.json:" and "syntax error".
    std::vector<std::string> stderrHas;  // all of them, in any order
};

TEST(DamagedContent, EachFileNamesItselfAndTheGameStopsOrGoesOn) {
    const std::string island = "island/island.json", roster = "cars/roster.json";
    // Syntax errors are given as file:line:column, counted from 1. In the garbled island the stray
    // @ is the 13th character, hence 1:13. A text that ends too early is reported one past its
    // end: 5000 bytes kept give 1:5001, which also relies on those bytes holding no line break.
    // Files that parse but hold wrong values are reported by the path of the value instead, such
    // as /computer/0 for the first entry of that list.
    const std::vector<Damage> cases = {
        {"island truncated", "island",
         [&](const fs::path& d) { Write(d / "island.json", Head(d / "island.json", 5000)); }, 3,
         {"island.json:1:5001: syntax error"}},
        {"island garbled", "island", [](const fs::path& d) { Write(d / "island.json", "{\"rows\": 4, @#!}"); }, 3,
         {"island.json:1:13: ", "syntax error"}},
        {"island missing", "island", [](const fs::path& d) { fs::remove(d / "island.json"); }, 3,
         {"island.json: cannot be opened"}},
        {"island empty", "island", [](const fs::path& d) { Write(d / "island.json", ""); }, 3, {"island.json:1:1: "}},
        {"island of a hundred million rows", "island",
         [](const fs::path& d) { Write(d / "island.json", R"({"rows": 100000000, "columns": 4})"); }, 3,
         {"island.json: /rows: expected a whole number from 1 to 16, got 100000000"}},
        {"island with a number beyond any type", "island",
         [](const fs::path& d) { Write(d / "island.json", R"({"rows": 1e999})"); }, 3, {"island.json: ", "number"}},
        {"island rows as text", "island", [](const fs::path& d) { Write(d / "island.json", R"({"rows": "four"})"); },
         3, {"island.json: /rows: expected a whole number, got text"}},
        {"island tile of the wrong shape", "island",
         [](const fs::path& d) {
             // One row by one column matches the single tile, so the complaint left to expect is
             // about its cells, which have 1 row instead of 40.
             Write(d / "island.json", R"({"rows": 1, "columns": 1, "tiles": [{"cells": ["LL"]}]})");
         },
         3, {"island.json: /tiles/0/cells: expected 40 rows of cells, got 1"}},
        {"island is an array", "island", [](const fs::path& d) { Write(d / "island.json", "[1, 2]"); }, 3,
         {"island.json: /: expected the island as an object"}},
        {"roster garbled", "cars", [](const fs::path& d) { Write(d / "roster.json", "{\"computer\": [\"Taxi\""); }, 3,
         {"roster.json:1:21: syntax error"}},
        {"roster of numbers", "cars",
         [](const fs::path& d) { Write(d / "roster.json", R"({"computer": [1, 2], "store": [3]})"); }, 3,
         {"roster.json: /computer/0: expected text, got a whole number"}},
        {"roster naming a missing model", "cars",
         [](const fs::path& d) { Write(d / "roster.json", R"({"computer": ["Ghost"], "store": ["Taxi"]})"); }, 3,
         {"Ghost.json: cannot be opened"}},
        {"roster naming a path", "cars",
         [](const fs::path& d) { Write(d / "roster.json", R"({"computer": ["../island/island"], "store": ["Taxi"]})"); },
         3, {"roster.json: /computer/0: a model name has only"}},
        {"roster with an empty store", "cars",
         [](const fs::path& d) { Write(d / "roster.json", R"({"computer": ["Taxi"], "store": []})"); }, 3,
         {"roster.json: /store: the store needs at least one car"}},
        {"car with a mass of text", "cars",
         [](const fs::path& d) {
             std::string text = testkit::ReadFile(d / "Taxi.json");
             // The key has to be in the file: if it were not found, the replace below would throw
             // std::out_of_range.
             const auto at = text.find("\"mass\"");
             // Replaces from the key up to, but not including, the next comma, so "mass": 1200,
             // would become "mass": "heavy", and the rest stays valid JSON. This works because the
             // value is a plain number with no comma of its own.
             text.replace(at, text.find(',', at) - at, "\"mass\": \"heavy\"");
             Write(d / "Taxi.json", text);
         },
         3, {"Taxi.json: /mass: expected a number, got text"}},
        {"car without axles", "cars", [](const fs::path& d) { Write(d / "Taxi.json", R"({"mass": 1200, "parts": [{}]})"); },
         3, {"Taxi.json: /: 'axles' is missing"}},
        {"car texts of the wrong kind", "cars",
         [](const fs::path& d) {
             std::string text = testkit::ReadFile(d / "Taxi.json");
             // Matches the exact spelling, with one space after the colon; a Taxi.json formatted
             // otherwise would make the replace throw.
             const auto at = text.find("\"Car_Taxi\": \"Taxi\"");
             text.replace(at, std::string("\"Car_Taxi\": \"Taxi\"").size(), "\"Car_Taxi\": 7");
             Write(d / "Taxi.json", text);
         },
         3, {"Taxi.json: /texts/en/Car_Taxi: expected text, got a whole number"}},
        {"a weapon garbled", "weapons", [](const fs::path& d) { Write(d / "Pistol.json", "{\"weaponType\" \"Pistol\"}"); },
         3, {"Pistol.json:1:22: syntax error"}},
        {"a weapon missing", "weapons", [](const fs::path& d) { fs::remove(d / "TankGun.json"); }, 3,
         {"TankGun.json: cannot be opened"}},
        {"a weapon of another kind", "weapons",
         [](const fs::path& d) { Write(d / "RPG.json", R"({"weaponType": "Pistol"})"); }, 3,
         {"RPG.json: /weaponType: this file is the RPG's, but names another weapon"}},
        {"a weapon firing a clip outside its folder", "weapons",
         [](const fs::path& d) { Write(d / "Pistol.json", R"({"weaponType": "Pistol", "fireClip": "../cars/Taxi.json"})"); },
         3, {"Pistol.json: /fireClip: a sound file name has only"}},
        {"a weapon model of a million pieces", "weapons",
         [](const fs::path& d) {
             // Starts with the first piece and no closing bracket; the loop adds 999,999 more,
             // each led by a comma, which makes the 1,000,000 the message names. The bracket
             // follows when the file is written.
             std::string pieces = "[{}";
             for (int i = 1; i < 1000000; ++i) pieces += ",{}";
             Write(d / "Shotgun.json", R"({"weaponType": "Shotgun", "model": {"pieces": )" + pieces + "]}}");
         },
         3, {"Shotgun.json: /model/pieces: 1000000 entries, more than the 4000 the game uses"}},
        {"projectiles truncated", "weapons",
         [](const fs::path& d) { Write(d / "projectiles.json", Head(d / "projectiles.json", 40)); }, 3,
         {"projectiles.json:", "syntax error"}},
        {"projectiles that never fly", "weapons",
         [](const fs::path& d) { Write(d / "projectiles.json", R"({"bullet": {"moveSpeed": 0}})"); }, 3,
         {"projectiles.json: /bullet/moveSpeed: expected a whole number from 1 to 10000, got 0"}},
        {"a pickup of the wrong kind", "items",
         [](const fs::path& d) { Write(d / "heart.json", R"({"gameItemType": ["Heart"], "flagType": "Heart"})"); }, 3,
         {"heart.json: /gameItemType: expected text, got an array"}},
        {"a pickup missing", "items", [](const fs::path& d) { fs::remove(d / "rpg.json"); }, 3, {"rpg.json: cannot be opened"}},
        {"a language table garbled", "i18n", [](const fs::path& d) { Write(d / "en.json", "{\"Start\": "); }, 0,
         {"en.json:1:11: ", "the table is skipped"}},
        {"a language table of the wrong kinds", "i18n",
         [](const fs::path& d) { Write(d / "en.json", R"({"language": "English", "texts": ["Start"]})"); }, 0,
         {"en.json: /texts: expected an object, got an array"}},
        {"a text of the wrong kind", "i18n",
         [](const fs::path& d) { Write(d / "en.json", R"({"language": "English", "texts": {"Start": 1, "Back": "Back"}})"); },
         0, {"en.json: /texts/Start: expected text, got a whole number; skipped"}},
        {"the picture atlas garbled", "ui", [](const fs::path& d) { Write(d / "atlas.json", "{\"sprites\": {\"A\": {\"x\": 0,"); },
         0, {"atlas.json:1:", "the menus are drawn without pictures"}},
        {"a picture outside the atlas", "ui",
         [](const fs::path& d) {
             // The x of 100000 is beyond the limit of 16384. Just this sprite is dropped, so the
             // game still starts.
             Write(d / "atlas.json", R"({"sprites": {"Far": {"x": 100000, "y": 0, "w": 4, "h": 4}}})");
         },
         0, {"atlas.json: /sprites/Far/x: expected a whole number from 0 to 16384, got 100000; the sprite is dropped"}},
        {"a sound missing", "sounds", [](const fs::path& d) { fs::remove(d / "Crash.wav"); }, 0, {"Crash.wav"}},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row keeps the damage and the save data of one case away from the
        // next.
        testkit::TempDir scratch("content");
        const fs::path content = ContentWithCopyOf(scratch.path(), c.folder);
        // Has to come after the copy is made and before the game starts, as the game reads the
        // tree from its own process.
        c.spoil(content / c.folder);
        // The frame limit ends the runs that survive the damage; without it the rows expecting 0
        // would have nothing here to stop them.
        const testkit::GameRun run = testkit::RunGame(
            {{"--headless", "--speed", "max", "--frames", "5", "--seed", "3", "--assets", content.string(), "--data-dir",
              (scratch.path() / "data").string()}},
            scratch.path());
        // Checked apart from the exit code, so that a death by signal shows up as such and not
        // just as a wrong number.
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        for (const std::string& part : c.stderrHas) EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
        // Sanitizer reports carry names such as AddressSanitizer, so in an instrumented build this
        // catches a report even when the exit code is the expected one.
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
        // The summary is the answer of a run that played; a refused start prints none.
        EXPECT_EQ(run.summary.count("frames"), c.exitCode == 0 ? 1u : 0u) << run.out;
    }
}

}  // namespace
}  // namespace brim
