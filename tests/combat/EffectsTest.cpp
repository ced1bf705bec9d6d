// Pooled effects going back to the pool of their kind, and the pickups' idle look.
#include <algorithm>
#include <cmath>

#include "engine/ui/TweenPosition.h"
#include "game/combat/GameItem.h"
#include "game/combat/GameItemEffect.h"
#include "game/combat/ParticleControl.h"
#include "tests/combat/CombatFixture.h"

namespace brim {
namespace {

using combatkit::CombatFixture;

class EffectsTest : public CombatFixture {};

TEST_F(EffectsTest, EachEffectGoesBackToThePoolOfItsKindAfterItsDuration) {
    struct Case {
        // Points at the static reference, not at the pool, hence the two dereferences below: the
        // first gives the reference, the second the pool.
        Ref<GameObjectPool>* pool;
        ParticleType type;
    };
    for (const Case c : {Case{&GamePool::sparkParticlePool, ParticleType::Spark},
                         Case{&GamePool::explosionPool, ParticleType::Explosion},
                         Case{&GamePool::sprayOfWaterPool, ParticleType::SprayOfWater},
                         Case{&GamePool::treeParticlePool, ParticleType::Tree}}) {
        GameObjectPool& pool = **c.pool;
        // index goes down by one on Spawn and up by one on a hand-back, so it serves as the count
        // of stored objects.
        const int stored = pool.index;
        GameObject* fx = pool.Spawn({0, 0, 0}, Vector3{270, 0, 0});
        auto* control = fx->GetComponent<ParticleControl>();
        ASSERT_EQ(control->particleType, c.type);
        // Trees are taken without Active and go back by themselves.
        if (c.type != ParticleType::Tree) control->Active();
        EXPECT_EQ(pool.index, stored - 1);
        // The two waits bracket the end of the effect: still active 0.1 s before its duration is
        // up, gone 0.1 s after.
        Seconds(control->duration - 0.1);
        EXPECT_TRUE(fx->activeSelf());
        Seconds(0.2);
        EXPECT_FALSE(fx->activeSelf()) << static_cast<int>(c.type);
        EXPECT_EQ(pool.index, stored);
        // control is still valid here because a pooled object is switched off, not destroyed. A
        // timer left running would fire within this wait and push index to stored + 1.
        Seconds(control->duration + 0.5);
        EXPECT_EQ(pool.index, stored) << "no second hand-back from a stale timer";
    }
}

TEST_F(EffectsTest, ATrailRidesItsBulletAndIsLeftBehindWhenItEnds) {
    Bullet& b = ShootBullet({0, 50, 0}, {0, 0, 0}, 9);
    ASSERT_TRUE(b.particleControl);
    GameObject& trail = b.particleControl->gameObject();
    EXPECT_EQ(trail.parent(), &b.gameObject());
    Seconds(0.1);
    b.BulletDestroy();
    EXPECT_EQ(trail.parent(), nullptr);
    EXPECT_TRUE(trail.activeSelf()) << "still fading where the bullet ended";
    // Read after the bullet has ended and while the trail is still out, so the one extra object
    // counted below is the trail alone.
    const int stored = GamePool::bulletSmokePool->index;
    Seconds(2.1);
    EXPECT_FALSE(trail.activeSelf());
    EXPECT_EQ(GamePool::bulletSmokePool->index, stored + 1);
}

TEST_F(EffectsTest, APickupBreakBurstIsNotPooledButRemovesItself) {
    GameObject* heart = depot->GetHeart();
    auto* item = heart->GetComponent<GameItem>();
    ASSERT_TRUE(item->beHitEffect);
    // Setting this flag makes the pickup break without a projectile having to hit it.
    item->test = true;
    Seconds(0.04);
    std::vector<ParticleControl*> bursts;
    for (ParticleControl* p : Live<ParticleControl>())
        if (p->particleType == ParticleType::ItemBeHitParticle) bursts.push_back(p);
    ASSERT_EQ(bursts.size(), 1u);
    // A Ref turns false once its object is destroyed, whereas the raw pointer from the list would
    // be left dangling.
    const Ref<ParticleControl> burst = bursts.front();
    Seconds(2.1);
    EXPECT_FALSE(burst);
}

TEST_F(EffectsTest, AFloatingPickupBobsBetweenRestAndPointThreeAboveAndSpins) {
    GameObject* obj = depot->GetHeart();
    auto* effect = obj->GetComponent<GameItemEffect>();
    ASSERT_EQ(effect->effect, GameItemEffect::Effect::RotateAndFloat);
    Transform& model = effect->tweenPosition->transform();
    // Started the wrong way round, so the first frame sets both.
    float lo = 1e9f, hi = -1e9f;
    const float duration = effect->tweenPosition->duration;
    // Four one-way moves are two round trips, with half a second on top: a duration of 1 gives 4.5
    // s, about 225 frames.
    const int frames = static_cast<int>((duration * 4 + 0.5f) / 0.02f);
    for (int i = 0; i < frames; ++i) {
        scene.Tick(0.02);
        lo = std::min(lo, model.localPosition().y);
        hi = std::max(hi, model.localPosition().y);
    }
    EXPECT_NEAR(lo, 0.0f, 0.01f);
    EXPECT_NEAR(hi, GameItemEffect::FloatHeight, 0.01f);
    EXPECT_TRUE(effect->tweenPosition->enabled()) << "still bobbing after two round trips";
    // Spun by rotation × time × speed about its own axes.
    const float expected = std::fmod(effect->rotation.y * effect->rotateSpeed * frames * 0.02f, 360.0f);
    // The spin is read from the pickup's root and the bob from the tweened model's local height,
    // so neither disturbs the other. The expected angle is reduced to below 360 to match what
    // eulerAngles gives.
    EXPECT_NEAR(obj->transform().eulerAngles().y, expected, 1.0f);
}

}  // namespace
}  // namespace brim
