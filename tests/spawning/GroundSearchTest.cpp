/*
 * Checks the search that looks straight down from a spot and returns the ground point only if the
 * surface it meets has an accepted tag. Each scene test lays its own pieces of ground and calls
 * GroundSearch::Try with a cast radius, a list of surfaces and a layer mask; an empty result means
 * the spot is refused. The area test needs no scene.
 */
#include "game/spawning/GroundSearch.h"

#include "tests/spawning/SpawnTestKit.h"

namespace brim::spawnkit {
namespace {

using GroundSearchTest = SpawnTest;

TEST_F(GroundSearchTest, AcceptsOnlyItsSurfacesAndGivesThePointRightBelow) {
    struct Case {
        const char* tag;
        bool player, spawn;
    };
    // Mountain and Sandbeach tell the two lists apart: they are refused for players but accepted
    // for spawns. The "lawn" row shows that the case of a tag counts.
    const Case cases[] = {{"Lawn", true, true},       {"Desert", true, true},    {"Road", true, true},
                          {"Mountain", false, true},  {"Sandbeach", false, true}, {"River", false, false},
                          {"lawn", false, false},     {"Untagged", false, false}};
    float x = 50.0f;
    for (const Case& c : cases) {
        Ground(x, 50.0f, c.tag);
        std::optional<RaycastHit> hit;
        for (float radius : {GroundSearch::RayOnly, GroundSearch::CarCastRadius, GroundSearch::ItemCastRadius}) {
            const auto surfaces =
                radius == GroundSearch::RayOnly ? GroundSearch::Surfaces(GroundSearch::PlayerSurfaces)
                                                : GroundSearch::Surfaces(GroundSearch::SpawnSurfaces);
            const bool want = radius == GroundSearch::RayOnly ? c.player : c.spawn;
            // The spot lies 7 off the middle of the patch on both axes, so a result taken from the
            // ground object's position instead of the point below would fail.
            auto p = GroundSearch::Try(&physics, x + 7.0f, 43.0f, radius, surfaces, PhysicsWorld::kDefaultRaycastLayers,
                                       hit);
            ASSERT_EQ(p.has_value(), want) << c.tag << " r=" << radius;
            if (p) {
                EXPECT_NEAR(p->x, x + 7.0f, 1e-3f);
                EXPECT_NEAR(p->y, 0.0f, 1e-3f);
                EXPECT_NEAR(p->z, 43.0f, 1e-3f);
            }
        }
        x += 1000.0f;
    }
}

TEST_F(GroundSearchTest, FailsOverNothingBelowTheCastOrOutsideTheMask) {
    Ground(50.0f, 50.0f, "Lawn");
    std::optional<RaycastHit> hit;
    EXPECT_FALSE(GroundSearch::Try(&physics, 500.0f, 500.0f, 0.0f, GroundSearch::SpawnSurfaces,
                                   PhysicsWorld::kDefaultRaycastLayers, hit));
    // The same spot over the lawn, but with a mask of layer 3 alone, which leaves the ground out.
    EXPECT_FALSE(GroundSearch::Try(&physics, 50.0f, 50.0f, 0.0f, GroundSearch::SpawnSurfaces, 1u << 3, hit));
    // Ground deeper than the cast's reach of 10 below zero.
    GameObject& deep = Ground(1050.0f, 50.0f, "Lawn");
    deep.transform().SetPosition({1050.0f, -10.6f, 50.0f});
    EXPECT_FALSE(GroundSearch::Try(&physics, 1050.0f, 50.0f, 0.0f, GroundSearch::SpawnSurfaces,
                                   PhysicsWorld::kDefaultRaycastLayers, hit));
    // A missing physics world has to give an empty result, not a crash.
    EXPECT_FALSE(GroundSearch::Try(nullptr, 50.0f, 50.0f, 0.0f, GroundSearch::SpawnSurfaces,
                                   PhysicsWorld::kDefaultRaycastLayers, hit));
}

TEST_F(GroundSearchTest, TheWideCarCastRefusesASpotBesideABuilding) {
    Ground(50.0f, 50.0f, "Road");
    GameObject& house = scene.CreateObject("House");
    house.transform().SetPosition({58.0f, 3.0f, 50.0f});
    // The near wall stands at 58 - 4 / 2 = 56, 6 units from the spot. The car's wide cast meets
    // the house, which has no spawn tag; the narrower item cast passes it and reaches the road.
    house.AddComponent<BoxCollider>().size = {4.0f, 6.0f, 4.0f};
    std::optional<RaycastHit> hit;
    EXPECT_FALSE(GroundSearch::Try(&physics, 50.0f, 50.0f, GroundSearch::CarCastRadius, GroundSearch::SpawnSurfaces,
                                   PhysicsWorld::kDefaultRaycastLayers, hit));
    EXPECT_TRUE(GroundSearch::Try(&physics, 50.0f, 50.0f, GroundSearch::ItemCastRadius, GroundSearch::SpawnSurfaces,
                                  PhysicsWorld::kDefaultRaycastLayers, hit));
}

TEST(GroundSearchArea, BoundsAreIncluded) {
    const Vector2 range{100.0f, 2900.0f};
    struct Case {
        float x, z;
        bool in;
    };
    // Each refused case breaks one bound on one axis only, so a check missing from InArea shows up
    // as its own failure.
    for (Case c : {Case{100, 100, true}, Case{2900, 2900, true}, Case{100, 2900, true}, Case{1500, 1500, true},
                   Case{99.99f, 1500, false}, Case{2900.01f, 1500, false}, Case{1500, 99.99f, false},
                   Case{1500, 2900.01f, false}})
        EXPECT_EQ(GroundSearch::InArea({c.x, 0, c.z}, range, range), c.in) << c.x << "," << c.z;
}

}  // namespace
}  // namespace brim::spawnkit
