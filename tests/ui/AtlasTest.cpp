/*
 * Checks the sprite atlas, a picture with a JSON list of named rects, and the loader that joins
 * the two. The first two tests read the shipped pair under the assets root: the names the game
 * needs must be there, inside the picture, drawn and apart from each other. The last two feed the
 * loader small made-up input, pixels in memory or files in a temporary directory, to pin down
 * which rects count as solid and how bad input is turned away.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIAtlas.h"
#include "engine/platform/AssetsDir.h"
#include "tests/core/CoreTestKit.h"
#include "tests/support/TempDir.h"

namespace brim {
namespace {

const std::vector<std::string>& RequiredSprites() {
    // Built once, on the first call, so the returned reference stays good for the whole run.
    static const std::vector<std::string> names = [] {
        // The edge markers' icons by kind, then everything the screens ask for by name.
        std::vector<std::string> n{"Arrow", "Question_circle_blue"};
        // Each kind gets the _UI ending, so this Heart asks for Heart_UI, a different sprite from
        // the plain Heart further down.
        for (const char* kind :
             {"Heart", "Pistol", "Shotgun", "MachineGun", "RPG", "TankGun", "AirportBus", "Ambo", "APC01", "APC02",
              "ArmorCar", "Cop", "DumpTruck", "FamilyVan", "FireTruck", "Forklift", "FuelTruck", "IcecreamTruck",
              "LargeTruck", "Limo", "MixerTruck", "OldCar", "RegularTruck", "Small4x4", "SwatTruck", "Tank01",
              "Tank02", "Taxi", "TowAqua", "Troop", "TruckMedic", "TruckTroop", "Grenade", "AK47"})
            n.push_back(std::string(kind) + "_UI");
        // Five colours by three states make 15 names; the empty state gives the plain one, such as
        // Button_Yellow.
        for (const char* colour : {"Yellow", "Blue", "Green", "Red", "Gray"})
            for (const char* state : {"", "_Pressed", "_Disabled"}) n.push_back(std::string("Button_") + colour + state);
        for (const char* s : {"GoldMedal", "SilverMedal", "CopperMedal", "Heart", "Heart_Empty", "Coin", "Arrow_Left",
                              "Arrow_Right", "Arrow_Up", "White", "Panel_Background", "Marker_Arrow"})
            n.push_back(s);
        return n;
    }();
    return names;
}

TEST(UIAtlas, HoldsEverySpriteTheGameNamesInsideThePicture) {
    const std::string base = AssetsDir::Root() + "/ui/atlas";
    const Image png = Image::ReadPng(base + ".png");
    // Fatal, because the bounds and the pixel scan below both rest on a decoded picture.
    ASSERT_FALSE(png.empty());
    EXPECT_LE(png.width, 1024);
    EXPECT_LE(png.height, 1024);
    auto atlas = UIAtlas::Load(base + ".png", base + ".json");
    ASSERT_TRUE(atlas);
    for (const std::string& name : RequiredSprites()) {
        const UIAtlas::Entry* e = atlas->Find(name);
        // Fatal too: the entry is dereferenced right after, so the first missing name ends the
        // test.
        ASSERT_NE(e, nullptr) << name;
        EXPECT_TRUE(e->x >= 0 && e->y >= 0 && e->x + e->w <= png.width && e->y + e->h <= png.height) << name;
        // Not a blank slot: some pixel of the rect is drawn.
        bool ink = false;
        // Both loops stop at the first pixel whose alpha, the fourth of its four bytes, is above
        // zero. A rect with no width or height runs no step and fails as empty as well.
        for (int y = e->y; y < e->y + e->h && !ink; ++y)
            for (int x = e->x; x < e->x + e->w && !ink; ++x)
                ink = png.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(png.width) + static_cast<std::size_t>(x)) * 4 + 3] > 0;
        EXPECT_TRUE(ink) << name << " is empty";
    }
    // No null check is needed here or for the two sliced sprites: all three names are in the
    // required list, so the loop above has already found them.
    const UIAtlas::Entry* white = atlas->Find("White");
    EXPECT_EQ(white->w, 8);
    EXPECT_EQ(white->h, 8);
    EXPECT_TRUE(atlas->Find("Button_Yellow")->sliced());
    EXPECT_TRUE(atlas->Find("Panel_Background")->sliced());
}

TEST(UIAtlas, NoTwoSpritesOverlap) {
    const std::string base = AssetsDir::Root() + "/ui/atlas";
    auto atlas = UIAtlas::Load(base + ".png", base + ".json");
    ASSERT_TRUE(atlas);
    // Copied into a vector so that indices can walk each pair once, with j starting past i.
    std::vector<std::pair<std::string, UIAtlas::Entry>> all(atlas->entries().begin(), atlas->entries().end());
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const auto& a = all[i].second;
            const auto& b = all[j].second;
            // Two rects are apart if one ends at or before the start of the other on either axis.
            // Touching is allowed: x 0 with width 8 beside x 8 passes.
            EXPECT_TRUE(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y)
                << all[i].first << " and " << all[j].first;
        }
}

TEST(UIAtlas, OnlyRectsOfOpaqueWhiteAreSolid) {
    // A 4 x 2 picture: white, white with one pixel a shade off, white see-through, red.
    std::vector<std::uint8_t> px(4 * 2 * 4, 255);
    // Points at a pixel's four bytes: (2, 1) is pixel 6, so its blue is byte 26.
    auto at = [&](int x, int y) { return &px[static_cast<std::size_t>(y * 4 + x) * 4]; };
    // One step below full blue is the smallest change there is, so the check must be exact.
    at(2, 1)[2] = 254;
    // The colour stays white here and only the alpha goes, so colour alone can't make a rect
    // solid.
    at(3, 0)[3] = 0;
    at(3, 1)[1] = at(3, 1)[2] = 0;
    UIAtlas::Entry white{0, 0, 2, 2};
    // Column 2 over both rows, which takes in the changed pixel at (2, 1).
    UIAtlas::Entry offShade{2, 0, 1, 2};
    UIAtlas::Entry clear{3, 0, 1, 1};
    UIAtlas::Entry red{3, 1, 1, 1};
    UIAtlas::Entry whiteCorner{2, 0, 1, 1};  // beside the off pixel, not over it
    auto atlas = UIAtlas::FromTexture(Texture::FromPixels(4, 2, px), {{"white", white},
                                                                       {"offShade", offShade},
                                                                       {"clear", clear},
                                                                       {"red", red},
                                                                       {"whiteCorner", whiteCorner}});
    const std::pair<const char*, bool> cases[] = {
        {"white", true}, {"offShade", false}, {"clear", false}, {"red", false}, {"whiteCorner", true}};
    // The entries above never set the flag, so what comes back was worked out from the pixels.
    for (const auto& [name, solid] : cases) EXPECT_EQ(atlas->Find(name)->solid, solid) << name;

    // The same rule on the real picture: the plain white sprite qualifies, while drawn ones must
    // not.
    const std::string base = AssetsDir::Root() + "/ui/atlas";
    auto shipped = UIAtlas::Load(base + ".png", base + ".json");
    ASSERT_TRUE(shipped);
    EXPECT_TRUE(shipped->Find("White")->solid);
    for (const char* name : {"Panel_Background", "Button_Yellow", "Coin", "Marker_Arrow"})
        EXPECT_FALSE(shipped->Find(name)->solid) << name;
}

TEST(UIAtlas, BadFilesWarnAndDropBadRects) {
    testkit::TempDir dir("ui-atlas");
    const std::string png = (dir.path() / "a.png").string();
    Image img;
    img.width = img.height = 16;
    img.rgba.assign(16 * 16 * 4, 255);
    ASSERT_TRUE(img.WritePng(png));
    // Set up before the first bad load, since the counts below run over the whole test.
    testkit::WarningCatcher warnings;

    EXPECT_EQ(UIAtlas::Load((dir.path() / "none.png").string(), (dir.path() / "none.json").string()), nullptr);
    // The stream is a temporary, so the file is written out and closed before the next line loads
    // it.
    std::ofstream(dir.path() / "broken.json") << "{\"sprites\": [1, 2";
    EXPECT_EQ(UIAtlas::Load(png, (dir.path() / "broken.json").string()), nullptr);
    // Exactly one warning for each refused load: the missing files, then the cut-off JSON.
    EXPECT_EQ(warnings.lines.size(), 2u);

    // In a picture 16 wide, TooWide would end at 10 + 8 = 18, and Odd has text where a number
    // belongs.
    std::ofstream(dir.path() / "a.json") << R"({"sprites": {"Ok": {"x": 0, "y": 0, "w": 8, "h": 8},
        "TooWide": {"x": 10, "y": 0, "w": 8, "h": 8}, "Odd": {"x": "zero"}}})";
    auto atlas = UIAtlas::Load(png, (dir.path() / "a.json").string());
    // A bad rect costs only itself; the load still succeeds with the good ones.
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->Has("Ok"));
    EXPECT_FALSE(atlas->Has("TooWide"));
    EXPECT_FALSE(atlas->Has("Odd"));
    // Two warnings from before plus at least one for each dropped rect.
    EXPECT_GE(warnings.lines.size(), 4u);
}

}  // namespace
}  // namespace brim
