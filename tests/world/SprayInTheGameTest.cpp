// The water spray as it runs in the assembled game: the player's car, set down before one
// of the island's rivers, drives through it on its own; the spray and its hiss start as it
// reaches the water and stop once it is out on the far bank.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/MatchDriver.h"
#include "game/world/CarSprayOfWaterTrigger.h"
#include "game/world/IslandData.h"
#include "game/world/SprayOfWater.h"
#include "tests/integration/HeadlessGame.h"

namespace brim {
namespace {

struct Span {
    float xMin, xMax, zMin, zMax;
};

void Collect(GameObject& obj, std::vector<GameObject*>& out) {
    out.push_back(&obj);
    for (const auto& c : obj.children()) Collect(*c, out);
}

class SprayInTheGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.loaded);
        MatchDriver driver{game.scene};
        for (int i = 0; i < 600 && !game.scene.Find("StartGameButton"); ++i) game.Frame();
        ASSERT_TRUE(driver.PressStart());
        for (int i = 0; i < 30; ++i) game.Frame();
        player = game.scene.FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        spray = player->GetComponentInChildren<CarSprayOfWaterTrigger>();
        ASSERT_NE(spray, nullptr);
    }
    // The rivers of the tiles shown now, each as the ground span its volume covers.
    std::vector<Span> Rivers() const {
        std::vector<GameObject*> all;
        for (const auto& r : game.scene.roots()) Collect(*r, all);
        std::vector<Span> out;
        for (GameObject* o : all) {
            if (!o->activeInHierarchy() || !o->CompareTag("River")) continue;
            const auto* box = o->GetComponent<BoxCollider>();
            if (!box || !box->isTrigger) continue;
            const Vector3 c = o->transform().TransformPoint(box->center);
            const Vector3 half = Vector3::Scale(o->transform().lossyScale(), box->size) * 0.5f;
            out.push_back({c.x - half.x, c.x + half.x, c.z - half.z, c.z + half.z});
        }
        return out;
    }
    bool ClearLine(float x, float zFrom, float zTo) {
        for (float z = zFrom; z <= zTo; z += 2.0f)
            for (float side : {-2.0f, 0.0f, 2.0f}) {
                auto hit = game.physics.Raycast({x + side, 30.0f, z}, Vector3::down(), 60.0f);
                if (!hit || hit->collider->gameObject().layer != IslandData().groundLayer) return false;
            }
        return true;
    }
    // Sprays riding on the player's car.
    int Sprays() const {
        int n = 0;
        for (const auto& c : spray->gameObject().children()) n += c->GetComponent<SprayOfWater>() ? 1 : 0;
        return n;
    }
    bool Hissing() const {
        for (const auto& c : spray->gameObject().children())
            if (const auto* s = c->GetComponent<AudioSource>(); s && s->loop && s->clip == spray->audioClip2) return true;
        return false;
    }

    testkit::HeadlessGame game{5};
    GameObject* player = nullptr;
    CarSprayOfWaterTrigger* spray = nullptr;
};

TEST_F(SprayInTheGameTest, ACarDrivingThroughARiverSpraysWhileInItAndStopsOnTheFarBank) {
    // The widest river near the birth point, crossed south to north.
    std::vector<Span> rivers = Rivers();
    ASSERT_FALSE(rivers.empty()) << "no river in the tiles around the birth point";
    const Span river = *std::max_element(rivers.begin(), rivers.end(), [](const Span& a, const Span& b) {
        return (a.xMax - a.xMin) * (a.zMax - a.zMin) < (b.xMax - b.xMin) * (b.zMax - b.zMin);
    });
    // A line across it with nothing standing on it (piers, stones, buildings): only ground.
    float x = 0.0f;
    bool clear = false;
    for (float dx = 0.0f; !clear && dx < (river.xMax - river.xMin) * 0.5f - 4.0f; dx = dx > 0 ? -dx : -dx + 5.0f) {
        x = (river.xMin + river.xMax) * 0.5f + dx;
        clear = ClearLine(x, river.zMin - 30.0f, river.zMax + 30.0f);
    }
    ASSERT_TRUE(clear) << "a clear line across the river";
    // Where the crossing meets water and where it leaves the last of it (rivers are several
    // volumes side by side).
    float wetFrom = river.zMin, wetTo = river.zMax;
    for (const Span& s : rivers)
        if (x >= s.xMin && x <= s.xMax && s.zMax >= wetFrom - 1 && s.zMin <= wetTo + 1) {
            wetFrom = std::min(wetFrom, s.zMin);
            wetTo = std::max(wetTo, s.zMax);
        }
    player->transform().SetPosition({x, 1.0f, wetFrom - 25.0f});
    player->transform().SetRotation(Quaternion::identity());
    auto* body = player->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());

    const float reach = 2.5f;  // half the trigger's length, with a step's travel
    float startedAt = -1e9f, stoppedAt = -1e9f;
    Ref<SprayOfWater> first;
    bool oneSpray = true, hissed = false;
    for (int i = 0; i < 60 * 30 && player->transform().position().z < wetTo + 15.0f; ++i) {
        game.Frame();
        const float z = player->transform().position().z;
        if (spray->sprayOfWater && !first) {
            first = spray->sprayOfWater;
            startedAt = z;
            EXPECT_EQ(first->gameObject().parent(), &spray->gameObject()) << "rides with the car";
        }
        if (first) {
            oneSpray = oneSpray && Sprays() == (spray->sprayOfWater ? 1 : 0) &&
                       (!spray->sprayOfWater || spray->sprayOfWater.get() == first.get());
            hissed = hissed || Hissing();
        }
        if (first && !spray->sprayOfWater && stoppedAt < -1e8f) stoppedAt = z;
        if (z < wetFrom - reach) {
            EXPECT_EQ(spray->enterCount, 0) << "dry at z " << z;
        }
    }
    ASSERT_GT(player->transform().position().z, wetTo + 15.0f) << "the car crossed the river";
    ASSERT_TRUE(first) << "the spray started";
    EXPECT_NEAR(startedAt, wetFrom, 2 * reach) << "as the car reached the water";
    EXPECT_TRUE(oneSpray) << "one spray however many volumes the car is in";
    EXPECT_TRUE(hissed) << "the water's hiss plays with it";
    EXPECT_NEAR(stoppedAt, wetTo, 2 * reach) << "stopped as the car left the water";
    EXPECT_EQ(spray->enterCount, 0);
    EXPECT_FALSE(Hissing());
    EXPECT_EQ(first->gameObject().parent(), nullptr) << "the last drops stay where the car left";
    for (int i = 0; i < 70; ++i) game.Frame();
    EXPECT_FALSE(first) << "gone a second later";
    EXPECT_EQ(Sprays(), 0);
}

}  // namespace
}  // namespace brim
