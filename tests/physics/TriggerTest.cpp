#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/physics/PhysicsFixture.h"

namespace brim {
namespace {

using testkit::PhysicsTest;
using Journal = std::vector<std::string>;

// Writes "<own object>+<other collider's object>" on enter and "-" on exit.
class TriggerLog : public Behaviour<TriggerLog> {
public:
    explicit TriggerLog(Journal& j) : journal(&j) {}
    Journal* journal;
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        journal->push_back(gameObject().name + "+" + other.gameObject().name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { journal->push_back(gameObject().name + "-" + other.gameObject().name); }
};

class TriggerTest : public PhysicsTest {
protected:
    // A static trigger box at the origin and a ball body that can be placed in or out of it.
    void SetUp() override {
        PhysicsTest::SetUp();
        zone = &Box({0, 0, 0}, {2, 2, 2}, false, 1, "Zone");
        zone->GetComponent<BoxCollider>()->isTrigger = true;
        zone->AddComponent<TriggerLog>(journal);
        ball = &Ball({10, 0, 0}, 0.5f, true, 1, false, "Ball");
        ball->GetComponent<Rigidbody>()->useGravity = false;
        ball->AddComponent<TriggerLog>(journal);
    }
    void Place(float x) {
        ball->transform().SetPosition({x, 0, 0});
        Steps(2);
    }

    Journal journal;
    GameObject* zone = nullptr;
    GameObject* ball = nullptr;
};

TEST_F(TriggerTest, EnterAndExitReachBothSidesOncePerVisit) {
    Steps(3);
    EXPECT_TRUE(journal.empty());
    Place(0);
    Steps(10);
    EXPECT_EQ(journal, (Journal{"Zone+Ball", "Ball+Zone"}));
    Place(10);
    Steps(10);
    EXPECT_EQ(journal, (Journal{"Zone+Ball", "Ball+Zone", "Zone-Ball", "Ball-Zone"}));
}

TEST_F(TriggerTest, AFastBodyPassingThroughIsSeenOnce) {
    auto& rb = *ball->GetComponent<Rigidbody>();
    ball->transform().SetPosition({-10, 0, 0});
    Steps(1);
    rb.SetVelocity({20, 0, 0});  // 0.4 m a step through a 3 m wide overlap
    Steps(60);
    EXPECT_EQ(journal, (Journal{"Zone+Ball", "Ball+Zone", "Zone-Ball", "Ball-Zone"}));
}

TEST_F(TriggerTest, LeavingTheWorldWhileInsideDeliversTheExit) {
    struct Case {
        const char* how;
        std::function<void(GameObject&)> leave, back;
    };
    const Case cases[] = {
        {"disabled", [](GameObject& o) { o.GetComponent<SphereCollider>()->SetEnabled(false); },
         [](GameObject& o) { o.GetComponent<SphereCollider>()->SetEnabled(true); }},
        {"deactivated", [](GameObject& o) { o.SetActive(false); }, [](GameObject& o) { o.SetActive(true); }},
    };
    for (const Case& c : cases) {
        journal.clear();
        Place(0);
        ASSERT_EQ(journal.size(), 2u) << c.how;
        c.leave(*ball);
        // The zone hears it at once; the side that left does not.
        const Journal expected{"Zone+Ball", "Ball+Zone", "Zone-Ball"};
        EXPECT_EQ(journal, expected) << c.how;
        Steps(5);
        EXPECT_EQ(journal.size(), expected.size()) << c.how;
        c.back(*ball);
        Steps(2);
        EXPECT_EQ(journal.back(), "Ball+Zone") << c.how;
        Place(10);
    }
}

TEST_F(TriggerTest, DestroyingTheTriggerWhileOccupiedTellsTheOccupant) {
    Place(0);
    journal.clear();
    scene.Destroy(*zone);
    Steps(1);
    EXPECT_EQ(journal, (Journal{"Ball-Zone"}));
    Steps(5);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(TriggerTest, ColliderOfTheSameBodyOrTwoStaticsNeverReport) {
    // A detection sphere on the ball's own body, around its core.
    GameObject& sensor = scene.CreateObject("Sensor", ball);
    auto& s = sensor.AddComponent<SphereCollider>();
    s.radius = 3.0f;
    s.isTrigger = true;
    sensor.AddComponent<TriggerLog>(journal);
    // A static wall inside the static zone.
    Box({0, 0, 0.5f}, {0.5f, 0.5f, 0.5f}, false, 1, "Wall");
    Steps(5);
    EXPECT_TRUE(journal.empty());
    // Another body coming close is seen by the sensor and, through the body, by the ball.
    GameObject& other = Ball({12, 0, 0}, 0.5f, true, 1, false, "Other");
    other.GetComponent<Rigidbody>()->useGravity = false;
    Steps(2);
    EXPECT_EQ(journal, (Journal{"Sensor+Other", "Ball+Other"}));
}

TEST_F(TriggerTest, LayersTheTriggerIgnoresStayUnseen) {
    physics.IgnoreLayerCollision(6, 7);
    zone->layer = 6;
    ball->layer = 7;
    Place(0);
    EXPECT_TRUE(journal.empty());
    // Moving to a layer it meets counts as entering.
    ball->layer = 0;
    Steps(2);
    EXPECT_EQ(journal, (Journal{"Zone+Ball", "Ball+Zone"}));
}

TEST_F(TriggerTest, AHandlerSwitchingTheOtherOffKeepsEventsPaired) {
    zone->GetComponent<TriggerLog>()->onEnter = [](Collider& other) { other.gameObject().SetActive(false); };
    Place(0);
    // The ball went inactive inside the zone's handler: it hears neither its enter nor the exit.
    EXPECT_EQ(journal, (Journal{"Zone+Ball", "Zone-Ball"}));
    Steps(5);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(PhysicsTest, AProjectileCastingPerStepHitsACarAtNinetyMetresPerSecond) {
    // The car: a compound body; its hittable parts are tagged.
    GameObject& car = Box({0, 1, 50}, {1.8f, 0.6f, 4}, true, 1500, "Car");
    car.SetTag("CarBody");
    car.GetComponent<Rigidbody>()->useGravity = false;
    GameObject& cabin = scene.CreateObject("Cabin", &car);
    cabin.SetTag("CarBody");
    cabin.transform().SetLocalPosition({0, 0.6f, 0});
    cabin.AddComponent<BoxCollider>().size = {1.6f, 0.6f, 2};
    for (float y : {1.0f, 1.6f}) {
        // A bullet flies 1.8 m per step; it casts its path before moving along it.
        GameObject& shot = scene.CreateObject("Bullet");
        shot.transform().SetPosition({0, y, 0});
        auto& body = shot.AddComponent<Rigidbody>();
        body.useGravity = false;
        auto& trigger = shot.AddComponent<SphereCollider>();
        trigger.radius = 0.05f;
        trigger.isTrigger = true;
        body.SetVelocity({0, 0, 90});
        Collider* struck = nullptr;
        for (int i = 0; i < 60 && !struck; ++i) {
            const float step = body.velocity().magnitude() * scene.time().fixedDeltaTime;
            if (auto hit = physics.Raycast(shot.transform().position(), body.velocity(), step)) struck = hit->collider;
            Steps(1);
        }
        ASSERT_NE(struck, nullptr) << y;
        EXPECT_EQ(struck->tag(), "CarBody");
        EXPECT_EQ(struck->attachedRigidbody(), car.GetComponent<Rigidbody>());
        scene.Destroy(shot);
    }
}

}  // namespace
}  // namespace brim
