#include <cmath>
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

TEST_F(TriggerTest, AnObjectOfManyCollidersLeavingEndsItsOwnPairsAndNoOthers) {
    // A body of three parts inside two zones, one zone made before it and one after, beside
    // the ball that stays. Parts leaving the world: only the zones hear, part by part. The
    // body leaving alone: its parts stay as still colliders, which a still zone never meets,
    // so both sides hear the ends, pair by pair.
    GameObject& wreck = scene.CreateObject("Wreck");
    wreck.transform().SetPosition({10, 0, 0});
    wreck.AddComponent<Rigidbody>().useGravity = false;
    wreck.AddComponent<TriggerLog>(journal);
    std::vector<GameObject*> parts;
    for (int i = 0; i < 3; ++i) {
        GameObject& part = scene.CreateObject("Part" + std::to_string(i), &wreck);
        part.transform().SetLocalPosition({0.4f * static_cast<float>(i - 1), 0, 0});
        part.AddComponent<SphereCollider>().radius = 0.3f;
        part.AddComponent<TriggerLog>(journal);
        parts.push_back(&part);
    }
    GameObject& outer = Box({0, 0, 0}, {6, 6, 6}, false, 1, "Outer");
    outer.GetComponent<BoxCollider>()->isTrigger = true;
    outer.AddComponent<TriggerLog>(journal);

    struct Case {
        const char* how;
        std::function<void()> leave, back;
        Journal exits;
    };
    const Journal all{"Zone-Part0", "Outer-Part0", "Zone-Part1", "Outer-Part1", "Zone-Part2", "Outer-Part2"};
    const Case cases[] = {
        {"deactivated", [&] { wreck.SetActive(false); }, [&] { wreck.SetActive(true); }, all},
        {"its body removed", [&] { wreck.GetComponent<Rigidbody>()->SetEnabled(false); },
         [&] { wreck.GetComponent<Rigidbody>()->SetEnabled(true); },
         {"Zone-Part0", "Part0-Zone", "Zone-Part1", "Part1-Zone", "Zone-Part2", "Part2-Zone", "Outer-Part0",
          "Part0-Outer", "Outer-Part1", "Part1-Outer", "Outer-Part2", "Part2-Outer"}},
        {"one part switched off", [&] { parts[1]->GetComponent<SphereCollider>()->SetEnabled(false); },
         [&] { parts[1]->GetComponent<SphereCollider>()->SetEnabled(true); }, {"Zone-Part1", "Outer-Part1"}},
        {"destroyed", [&] { scene.Destroy(wreck); }, nullptr, all},
    };
    Place(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        wreck.transform().SetPosition({0, 0, 0});
        Steps(2);
        journal.clear();
        c.leave();
        Steps(1);
        EXPECT_EQ(journal, c.exits);
        // The ball is still inside both zones: it hears its exits when it goes.
        journal.clear();
        Steps(3);
        EXPECT_TRUE(journal.empty());
        if (!c.back) break;
        c.back();
        wreck.transform().SetPosition({10, 0, 0});
        Steps(2);
    }
    journal.clear();
    Place(10);
    EXPECT_EQ(journal, (Journal{"Zone-Ball", "Ball-Zone", "Ball-Outer", "Outer-Ball"}));
}

// Ground made of triangles (a 4 x 4 grid of 1 m cells, scaled to 8 x 8 m and turned a
// little), and triggers of each convex kind carried by kinematic bodies, as a car carries
// its sensors. A trigger touches the mesh where its shape, margin included, reaches it.
class TriggerOnMeshTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        ground = &scene.CreateObject("Ground");
        ground->transform().SetEulerAngles({0, 30, 0});
        ground->transform().SetLocalScale({2, 1, 2});
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        for (int z = 0; z <= 4; ++z)
            for (int x = 0; x <= 4; ++x) vertices.push_back({x - 2.0f, 0, z - 2.0f});
        for (int z = 0; z < 4; ++z)
            for (int x = 0; x < 4; ++x) {
                const int a = z * 5 + x, b = a + 1, c = a + 6, d = a + 5;
                triangles.insert(triangles.end(), {a, c, b, a, d, c});
            }
        ground->AddComponent<MeshCollider>().SetMesh(vertices, triangles);
    }
    GameObject& Sensor(const char* kind, const Vector3& at, const Vector3& euler = {}) {
        GameObject& o = scene.CreateObject(kind);
        o.transform().SetPosition(at);
        o.transform().SetEulerAngles(euler);
        o.AddComponent<Rigidbody>().isKinematic = true;
        Collider* c = nullptr;
        if (std::string(kind) == "Sphere") {
            auto& s = o.AddComponent<SphereCollider>();
            s.radius = 0.5f;
            c = &s;
        } else if (std::string(kind) == "Box") {
            auto& b = o.AddComponent<BoxCollider>();
            b.size = {2, 0.6f, 4};
            c = &b;
        } else {
            auto& p = o.AddComponent<CapsuleCollider>();
            p.radius = 0.25f;
            p.height = 2.0f;
            c = &p;
        }
        c->isTrigger = true;
        o.AddComponent<TriggerLog>(journal);
        return o;
    }
    Journal journal;
    GameObject* ground = nullptr;
};

TEST_F(TriggerOnMeshTest, ATriggerTouchesTheMeshExactlyWhereItsShapeReachesIt) {
    // The grid's corner (4, 0, 4) turned by 30 degrees about y.
    const float c = std::cos(30 * Mathf::Deg2Rad), s = std::sin(30 * Mathf::Deg2Rad);
    const Vector3 corner{4 * c + 4 * s, 0, -4 * s + 4 * c};
    const Vector3 out = corner.normalized();
    struct Case {
        const char* kind;
        Vector3 at, euler;
        bool touches;
    };
    const Case cases[] = {
        {"Sphere", {1, 0.49f, 1}, {}, true},
        {"Sphere", {1, 0.52f, 1}, {}, false},
        {"Sphere", {1, -0.49f, 1}, {}, true},     // from below: the triangles have no inside
        {"Sphere", {1, -0.6f, 1}, {}, false},
        {"Sphere", corner + out * 0.45f, {}, true},  // past the grid's corner, reaching back over it
        {"Sphere", corner + out * 0.55f, {}, false},
        {"Box", {-2, 0.29f, 0}, {}, true},
        {"Box", {-2, 0.32f, 0}, {}, false},
        {"Box", {-2, 0.0f, 0}, {}, true},          // the ground runs through it
        // On its side, 2 m tall.
        {"Box", {0, 0.9f, 0}, {0, 0, 90}, true},
        {"Box", {0, 1.02f, 0}, {0, 0, 90}, false},
        {"Capsule", {2, 0.98f, -1}, {}, true},     // upright, its bottom 1 m under its centre
        {"Capsule", {2, 1.02f, -1}, {}, false},
        {"Capsule", {2, 0.23f, -1}, {90, 0, 0}, true},  // lying down
        {"Capsule", {2, 0.27f, -1}, {90, 0, 0}, false},
    };
    for (const Case& k : cases) {
        journal.clear();
        GameObject& sensor = Sensor(k.kind, k.at, k.euler);
        Steps(2);
        const Journal entered{std::string(k.kind) + "+Ground"};
        EXPECT_EQ(journal, k.touches ? entered : Journal{}) << k.kind << " at " << k.at.x << ", " << k.at.y << ", " << k.at.z;
        // Lifted clear, it leaves.
        sensor.transform().SetPosition(k.at + Vector3{0, 3, 0});
        Steps(2);
        EXPECT_EQ(journal.size(), k.touches ? 2u : 0u) << k.kind << " at " << k.at.y;
        scene.Destroy(sensor);
        Steps(1);
    }
}

TEST_F(TriggerOnMeshTest, AMeshTriggerSeesABodyPassThroughIt) {
    ground->GetComponent<MeshCollider>()->isTrigger = true;
    ground->AddComponent<TriggerLog>(journal);
    Ball({0.3f, 3, 0.2f}, 0.5f, true).AddComponent<TriggerLog>(journal);
    Steps(120);
    EXPECT_EQ(journal, (Journal{"Ground+Ball", "Ball+Ground", "Ground-Ball", "Ball-Ground"}));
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
