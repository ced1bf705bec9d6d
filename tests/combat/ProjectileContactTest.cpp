// Bullets, rockets and blasts against cars, each other and the ground, through the real
// templates, pools and physics.
#include <string>

#include "game/audio/CrashAudioTrigger.h"
#include "tests/combat/CombatFixture.h"

namespace brim {
namespace {

using combatkit::CombatFixture;

class ProjectileTest : public CombatFixture {
protected:
    // Takes the blast from the pooled rocket's template, so tests that set off a burst directly
    // use the same blast object as a fired rocket.
    static Ref<GameObject> Blast() { return GamePool::rocketPool->objTemplate->GetComponent<Rocket>()->areaDamage; }
};

TEST_F(ProjectileTest, ABulletPassesItsOwnCarAndHurtsTheEnemyBehindIt) {
    Car& own = Target({0, 1, 0});
    Car& enemy = Target({0, 1, 20});
    Seconds(0.1);
    // Fired from inside its own car's body, straight at the enemy.
    Bullet& b = ShootBullet({0, 1, -1}, {0, 0, 0}, own.id);
    Seconds(0.5);
    EXPECT_EQ(own.nowHp, 10);
    EXPECT_EQ(enemy.nowHp, 9);
    EXPECT_TRUE(b.beDestroy);
    // A spent bullet is switched off and kept, not destroyed, which is why b can still be read
    // after the hit.
    EXPECT_FALSE(b.gameObject().activeSelf()) << "back in its pool";
}

TEST_F(ProjectileTest, AFastBulletDoesNotStepOverAThinCar) {
    Car& enemy = Target({0, 1, 30});
    // At 0.2 thick, the box can lie wholly between two successive positions of a fast bullet, so
    // looking only at where the bullet ends each step would miss it.
    enemy.gameObject().GetComponent<BoxCollider>()->size = {2, 1, 0.2f};
    Seconds(0.1);
    // All three lanes lie inside the box's width of 2, and one shared owner keeps the bullets from
    // ending each other. Each takes one point, so 10 goes down to 7.
    for (float x : {-0.5f, 0.0f, 0.5f}) ShootBullet({x, 1, 0}, {0, 0, 0}, 77);
    Seconds(0.5);
    EXPECT_EQ(enemy.nowHp, 7);
}

TEST_F(ProjectileTest, BulletsOfTwoOwnersBothEndAndOfOneOwnerPass) {
    struct Case {
        int ownerA, ownerB;
        bool end;
    };
    for (const Case c : {Case{1, 2, true}, Case{3, 3, false}}) {
        // A yaw of 90 flies towards +x and 270 towards -x, so the two start 6 apart and meet
        // head-on at x = 0.
        Bullet& a = ShootBullet({-3, 5, 0}, {0, 90, 0}, c.ownerA);
        Bullet& b = ShootBullet({3, 5, 0}, {0, 270, 0}, c.ownerB);
        Seconds(0.1);
        EXPECT_EQ(a.beDestroy, c.end) << c.ownerA << " vs " << c.ownerB;
        EXPECT_EQ(b.beDestroy, c.end) << c.ownerA << " vs " << c.ownerB;
        Seconds(1.5);
    }
}

TEST_F(ProjectileTest, ARocketBurstsOnAnyBulletEvenOneOfItsOwnCar) {
    // The bullet hangs in the rocket's path.
    Bullet& b = ShootBullet({3, 5, 0}, {0, 270, 0}, 4);
    // The velocity is cleared after the shot, because shooting is what sets the bullet moving.
    b.gameObject().GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
    Rocket& r = ShootRocket({-3, 5, 0}, {0, 90, 0}, 4);
    Seconds(0.1);
    // The rule is one-sided: with owner 4 on both, the rocket ends at the contact while the bullet
    // goes on.
    EXPECT_TRUE(r.beDestroy);
    EXPECT_FALSE(b.beDestroy) << "a bullet passes a rocket of its own car";
}

TEST_F(ProjectileTest, ARocketInTheAirBurstsAfterItsLifeAndOneIntoTheGroundOnIt) {
    Rocket& up = ShootRocket({0, 5, 0}, {270, 0, 0}, 4);
    // A pitch of 270 points straight up, where there is nothing to hit. At 2.9 s the rocket still
    // flies, and at 3.02 s its life of 3 s is over.
    Seconds(2.9);
    EXPECT_FALSE(up.beDestroy);
    EXPECT_TRUE(Live<AreaDamage>().empty());
    Seconds(0.12);
    EXPECT_TRUE(up.beDestroy);
    ASSERT_EQ(Live<AreaDamage>().size(), 1u);
    EXPECT_GT(Live<AreaDamage>().front()->transform().position().y, 200.0f) << "where it was, 3 s up";
    // Lets the first blast die out, so that the count of one further down can only be the burst on
    // the ground.
    Seconds(0.5);

    GameObject& ground = scene.CreateObject("Ground");
    ground.SetTag("Road");
    ground.layer = 8;
    // A box 1 high centred at -0.5 has its top face at y = 0, the height at which the blast is
    // expected.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {100, 1, 100};
    Seconds(0.04);
    Rocket& down = ShootRocket({0, 20, 0}, {90, 0, 0}, 4);  // 11 steps to the ground
    // This is 13 steps of 0.02 s, two more than the flight needs. A much longer wait would miss
    // the blast, which lives for only 0.1 s.
    Seconds(0.26);
    EXPECT_TRUE(down.beDestroy);
    ASSERT_EQ(Live<AreaDamage>().size(), 1u);
    EXPECT_NEAR(Live<AreaDamage>().front()->transform().position().y, 0.0f, 0.1f);
}

TEST_F(ProjectileTest, ARocketNeverHurtsACarDirectlyOnlyByItsBlast) {
    Car& enemy = Target({0, 1, 20});
    Seconds(0.1);
    Rocket& r = ShootRocket({0, 1, 0}, {0, 0, 0}, 55, 3);
    Seconds(0.4);
    EXPECT_TRUE(r.beDestroy);
    // If the rocket also dealt its own 3 on contact, the car would be down to 4.
    EXPECT_EQ(enemy.nowHp, 7) << "one blast of 3";
}

TEST_F(ProjectileTest, ABlastHurtsEachEnemyCarOnceAndNeverItsOwner) {
    Car& owner = Target({0, 1, 0});
    Car& a = Target({4, 1, 0});
    Car& b = Target({-4, 1, 0});
    // A second hittable part of the same car.
    GameObject& cabin = scene.CreateObject("Cabin", &a.gameObject());
    cabin.SetTag("CarBody");
    cabin.AddComponent<BoxCollider>().size = {1, 1, 1};
    Seconds(0.1);
    // The burst is centred on the owner itself, so its full health cannot be put down to distance.
    AreaDamage::Burst(scene, Blast(), {0, 1, 0}, 2, owner.id);
    Seconds(0.3);
    EXPECT_EQ(owner.nowHp, 10);
    // Two colliders of this car are tagged as body, yet it loses 2 only once: 8, not 6.
    EXPECT_EQ(a.nowHp, 8);
    EXPECT_EQ(b.nowHp, 8);
    EXPECT_TRUE(Live<AreaDamage>().empty()) << "gone after 0.1 s";
}

TEST_F(ProjectileTest, AKillingBlastOfOneIsAGunDownAndOfTwoAnExplosion) {
    for (int damage : {1, 2}) {
        // Empties the record of the round before, so each count below covers one kill only.
        journal.clear();
        Car& victim = Target({damage * 100.0f, 1, 0}, 1);
        Seconds(0.1);
        AreaDamage::Burst(scene, Blast(), victim.transform().position(), damage, 42);
        Seconds(0.2);
        // Two points of damage on a car with one left give 0, not -1.
        EXPECT_EQ(victim.nowHp, 0);
        // Both kills go through the same Burst call, so the damage number alone decides which feed
        // line is written.
        EXPECT_EQ(Count(damage == 1 ? "Feed.GunDown" : "Feed.Explosion"), 1) << damage;
    }
}

TEST_F(ProjectileTest, AGrenadeBurstingByItsFuseHurtsBothEnemiesButNotItsThrower) {
    GameObject& ground = scene.CreateObject("Ground");
    ground.SetTag("Lawn");
    ground.layer = 8;
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {100, 1, 100};
    Car& thrower = Target({0, 1, -3});
    Car& a = Target({4, 1, 3});
    Car& b = Target({-4, 1, 3});
    Seconds(0.1);
    GameObject& g = scene.Instantiate(*depot->grenadeWeapon->GetComponent<Weapon>()->grenadeTemplate, {0, 0.3f, 3},
                                      Quaternion::identity());
    auto* grenade = g.GetComponent<Grenade>();
    // Set before Active, so the grenade is not thrown away from its spot and goes off between the
    // two enemies.
    grenade->moveSpeed = 0;
    grenade->Active(thrower.id, 3);
    // The fuse length is read from the grenade itself, so the check stays 0.1 s ahead of the burst
    // when that value is tuned.
    Seconds(grenade->duration - 0.1);
    EXPECT_EQ(a.nowHp, 10);
    Seconds(0.4);
    EXPECT_EQ(thrower.nowHp, 10);
    EXPECT_EQ(a.nowHp, 7);
    EXPECT_EQ(b.nowHp, 7);
}

TEST_F(ProjectileTest, AGrenadeKnocksOnLawnButNotOnRoad) {
    for (const char* tag : {"Lawn", "Road"}) {
        GameObject& ground = scene.CreateObject("Ground");
        ground.SetTag(tag);
        ground.layer = 8;
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {100, 1, 100};
        Seconds(0.04);
        GameObject& g = scene.Instantiate(*depot->grenadeWeapon->GetComponent<Weapon>()->grenadeTemplate, {0, 2, 0},
                                          Quaternion::identity());
        auto* grenade = g.GetComponent<Grenade>();
        grenade->moveSpeed = 0;
        grenade->Active(7, 1);
        auto* knock = grenade->crashAudioTrigger->GetComponent<CrashAudioTrigger>();
        bool knocked = false;
        for (int i = 0; i < 60; ++i) {
            scene.Tick(0.02);
            // Looked at on every tick and remembered, so a lock that is released again before the
            // 1.2 s are over still counts as a knock.
            knocked = knocked || knock->isLock;
        }
        EXPECT_EQ(knocked, std::string(tag) == "Lawn") << tag;
        // Both objects go before the next tag is tried, or the second grenade could land on the
        // first ground.
        scene.Destroy(g);
        scene.Destroy(ground);
        Seconds(0.1);
    }
}

}  // namespace
}  // namespace brim
