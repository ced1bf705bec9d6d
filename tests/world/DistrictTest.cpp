/*
 * Checks that a player's car passing from one district into another puts one line on the broadcast
 * feed. The fixture lays four trigger boxes in a row along x, ties them to one DistrictSystem and
 * gives that system a double which keeps the lines in order. The scene tests move cars through the
 * boxes and compare the whole list, so a missing, extra or misplaced line fails. The UI language
 * is shared state, so the tests that change it set English again when they end.
 */
#include "game/world/District.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Localization.h"
#include "game/world/DistrictSystem.h"
#include "tests/world/WorldTestKit.h"

namespace brim {
namespace {

using worldkit::WorldTest;

class FeedDouble : public Behaviour<FeedDouble>, public BroadcastFeedApi {
public:
    std::vector<std::string> lines;
    void AddNewBroadcastMessage(const std::string& message) override { lines.push_back(message); }
};

class DistrictTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Localization::Load(Localization::DefaultDir());
        // Line() builds its expected text in Chinese, so this language has to be in force before a
        // car enters a volume.
        Localization::SetLanguage(Localization::kChinese);
        scene.BuildScene("Districts", [&](Scene& s) {
            GameObject& obj = s.CreateObject("DistrictSystem");
            system = &obj.AddComponent<DistrictSystem>();
            feed = &obj.AddComponent<FeedDouble>();
            system->broadcastSystem = feed;
            // A and B meet at x = 0; a second volume of A lies beyond B.
            Volume(s, {-50, 0, 0}, DistrictName::A);
            Volume(s, {50, 0, 0}, DistrictName::B);
            Volume(s, {150, 0, 0}, DistrictName::A);
            Volume(s, {250, 0, 0}, DistrictName::A);
        });
    }
    // Adds a box 100 wide in x and z, centred on the given point: the one at x = -50 covers -100
    // to 0 and the next, at 50, covers 0 to 100. In z it ends at 50, so a car waiting at z = 200
    // is outside all four.
    void Volume(Scene& s, const Vector3& at, DistrictName name) {
        GameObject& v = s.CreateObject("District");
        v.layer = 2;
        v.transform().SetPosition(at);
        auto& box = v.AddComponent<BoxCollider>();
        box.size = {100, 50, 100};
        box.isTrigger = true;
        auto& d = v.AddComponent<District>();
        d.districtSystem = system;
        d.districtName = name;
    }
    void TearDown() override {
        Localization::SetLanguage(Localization::kEnglish);
        WorldTest::TearDown();
    }
    static std::string Line(const char* name) { return std::string("你已进入") + name + "地区"; }

    DistrictSystem* system = nullptr;
    FeedDouble* feed = nullptr;
};

TEST(DistrictSystem, PrintedNamesRunFromNoneToN) {
    EXPECT_EQ(DistrictSystem::PrintedName(DistrictName::None), "None");
    EXPECT_EQ(DistrictSystem::PrintedName(DistrictName::A), "A");
    EXPECT_EQ(DistrictSystem::PrintedName(DistrictName::N), "N");
    EXPECT_EQ(static_cast<int>(DistrictName::N) + 1, DistrictSystem::kDistrictNameCount);
}

TEST(DistrictSystem, TheLineIsInTheUILanguage) {
    Localization::Load(Localization::DefaultDir());
    struct Case {
        const char* language;
        DistrictName name;
        const char* line;
    };
    for (const Case& c : {Case{Localization::kChinese, DistrictName::J, "你已进入J地区"},
                          Case{Localization::kEnglish, DistrictName::J, "You entered District J"},
                          Case{Localization::kEnglish, DistrictName::A, "You entered District A"}}) {
        Localization::SetLanguage(c.language);
        EXPECT_EQ(DistrictSystem::AnnouncementFor(c.name), c.line) << c.language;
    }
    Localization::SetLanguage(Localization::kEnglish);
}

// The moves to -50 and -10 are both in A and give one line. Then 10, -10, 10 and 150 give B, A, B,
// A, and 250 adds nothing because it is another volume of the same district: five lines for seven
// moves.
TEST_F(DistrictTest, EachChangeIsAnnouncedOnce) {
    auto& car = Car({-50, 0, 200}, 0, false);
    Frames(2);
    // Back and forth across the border, then into the second and third volumes of A.
    for (float x : {-50.0f, -10.0f, 10.0f, -10.0f, 10.0f, 150.0f, 250.0f})
        Move(car, {x, 0, 0});
    EXPECT_EQ(feed->lines, (std::vector<std::string>{Line("A"), Line("B"), Line("A"), Line("B"), Line("A")}));
}

// Both entries are into A, so the second line depends on Reset() clearing the remembered district.
TEST_F(DistrictTest, AfterAResetTheLastDistrictIsAnnouncedAgain) {
    auto& car = Car({-50, 0, 200}, 0, false);
    Frames(2);
    Move(car, {-50, 0, 0});
    Move(car, {-50, 0, 200});
    system->Reset();
    Move(car, {-50, 0, 0});
    EXPECT_EQ(feed->lines, (std::vector<std::string>{Line("A"), Line("A")}));
}

// The wall stands inside B's volume and has a collider but no car. The remembered district must
// stay None too, or a computer car could swallow the player's next line.
TEST_F(DistrictTest, ComputerCarsAndLooseCollidersAreIgnored) {
    auto& ai = Car({-50, 0, 200}, 4, true);
    GameObject& wall = scene.CreateObject("Wall");
    wall.transform().SetPosition({50, 0, 0});
    wall.AddComponent<BoxCollider>();
    Frames(2);
    Move(ai, {-50, 0, 0});
    Move(ai, {50, 0, 0});
    EXPECT_TRUE(feed->lines.empty());
    EXPECT_EQ(system->oldPlayerDistrict, DistrictName::None);
}

}  // namespace
}  // namespace brim
