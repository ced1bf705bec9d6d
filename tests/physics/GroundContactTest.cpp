// Bodies on a sheet of triangle ground: whatever happens to them, they stay on top of it.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/physics/PhysicsFixture.h"

namespace brim {
namespace {

using testkit::CarLike;
using testkit::PhysicsTest;
using testkit::SheetGround;

constexpr float kStep = 0.02f;

// A car-like body placed with the middle of its box at `centreY`, upright or on its roof.
GameObject& CarWithBoxAt(Scene& s, float centreY, bool onRoof) {
    GameObject& car = CarLike(s, {3, 0, 3});
    car.transform().SetPosition({3, onRoof ? centreY + 1.0f : centreY - 1.0f, 3});
    if (onRoof) car.transform().SetRotation(Quaternion::Euler(0, 0, 180));
    // The starter car's centre of mass: low, so on its roof most of the box is below it.
    car.GetComponent<Rigidbody>()->SetCenterOfMass({0, 0.75f, 0.1f});
    return car;
}

float BoxCentreY(const GameObject& car) { return car.transform().TransformPoint({0, 1.0f, 0}).y; }

TEST_F(PhysicsTest, ACarSlidingOnItsRoofStaysOnTopOfTheGround) {
    // Against a triangle Bullet finds a single contact a step, and a body sliding over the
    // sheet drops its older ones: the box rested on a corner or two and sank through.
    struct Case {
        float speed;
        float load;  // extra push down, in g, as a car's down force gives
    };
    for (const Case& c : {Case{0, 0}, Case{0, 3}, Case{20, 0}, Case{20, 3}, Case{40, 3}, Case{55, 1}}) {
        Scene s;
        PhysicsWorld w(s);
        SheetGround(s);
        GameObject& car = CarWithBoxAt(s, 0.36f, true);
        auto& body = *car.GetComponent<Rigidbody>();
        const Vector3 push{0, -c.load * 9.81f * body.mass, 0};
        for (int i = 0; i < 20; ++i) {
            body.AddForce(push);
            s.Tick(kStep);
        }
        body.SetVelocity({c.speed * 0.8f, 0, -c.speed * 0.6f});
        float lowest = BoxCentreY(car);
        // Two seconds: still on the 200 m sheet at the highest speed.
        for (int i = 0; i < 100; ++i) {
            body.AddForce(push);
            s.Tick(kStep);
            lowest = std::min(lowest, BoxCentreY(car));
        }
        // Resting on its roof the box's middle is half its height (0.35 m) up.
        EXPECT_GT(lowest, 0.25f) << c.speed << " m/s, " << c.load << " g more";
        EXPECT_LT(car.transform().up().y, -0.9f) << c.speed << " m/s, " << c.load << " g more: still on its roof";
    }
}

TEST_F(PhysicsTest, ABodyWhoseMiddleGotBelowTheGroundIsPushedOutAboveIt) {
    // A heavy car driving onto a light one, or a wall it crashed into, can leave the light
    // one with the middle of its box under the sheet. The way out is up, not down.
    struct Case {
        float centreY;
        bool onRoof;
    };
    for (const Case& c : {Case{-0.05f, false}, Case{-0.2f, false}, Case{-0.3f, false}, Case{-0.05f, true},
                          Case{-0.2f, true}, Case{-0.3f, true}}) {
        Scene s;
        PhysicsWorld w(s);
        SheetGround(s);
        GameObject& car = CarWithBoxAt(s, c.centreY, c.onRoof);
        float lowest = c.centreY;
        for (int i = 0; i < 60; ++i) {
            s.Tick(kStep);
            lowest = std::min(lowest, BoxCentreY(car));
        }
        const std::string label = std::to_string(c.centreY) + (c.onRoof ? " on its roof" : " upright");
        EXPECT_GT(lowest, c.centreY - 0.1f) << label << ": never pushed further down";
        EXPECT_NEAR(BoxCentreY(car), 0.35f, 0.1f) << label << ": rests on top";
    }
}

TEST_F(PhysicsTest, ACarDrivenFastIntoABuildingStopsAtItsWall) {
    // At 57 m/s a car moves over a metre a step. Its front ending that deep inside a
    // building's solid, whose floor is the ground, the nearest way out was down.
    struct Case {
        float start;  // along the road, so the wall is met at every depth a step can reach
        float yaw;
    };
    std::vector<Case> cases;
    for (float yaw : {0.0f, 12.0f})
        for (int i = 0; i < 12; ++i) cases.push_back({0.1f * static_cast<float>(i), yaw});
    for (const Case& c : cases) {
        Scene s;
        PhysicsWorld w(s);
        SheetGround(s);
        GameObject& house = s.CreateObject("House");
        house.transform().SetPosition({20, 0, 0});
        auto& wall = house.AddComponent<BoxCollider>();
        wall.size = {10, 6, 8};
        wall.center = {0, 3, 0};
        // Its box 0.38 m over the ground, as the starter car's wheels hold it; nothing holds
        // it here, so gravity is off.
        GameObject& car = CarWithBoxAt(s, 0.73f, false);
        car.transform().SetPosition({c.start, -0.27f, 0});
        car.transform().SetRotation(Quaternion::Euler(0, 90 + c.yaw, 0));
        auto& body = *car.GetComponent<Rigidbody>();
        body.useGravity = false;
        s.Tick(kStep);
        body.SetVelocity(car.transform().forward() * 57.0f);
        float lowest = BoxCentreY(car), deepest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            s.Tick(kStep);
            lowest = std::min(lowest, BoxCentreY(car));
            deepest = std::max(deepest, car.transform().TransformPoint({0, 1.0f, 2.0f}).x - 15.0f);
        }
        const std::string label = "from " + std::to_string(c.start) + " at " + std::to_string(c.yaw) + " degrees";
        // Knocked down onto the ground at worst, where its box's middle is 0.35 m up.
        EXPECT_GT(lowest, 0.25f) << label << ": not pushed into the ground";
        EXPECT_LT(deepest, 0.5f) << label << ": its front stays at the wall";
    }
}

}  // namespace
}  // namespace brim
