/*
 * Checks that a reference held through an interface reads as empty by default and again once its
 * component's object is destroyed, and that copying a template tree points the reference at the
 * copied component. Gas counts its Pause calls, so a test can tell which instance a call reached.
 */
#include "game/match/ServiceRef.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/match/MatchServices.h"

namespace brim {
namespace {

class Gas : public Behaviour<Gas>, public PoisonGasApi {
public:
    int paused = 0;
    void Pause() override { ++paused; }
};

// Holds a reference into its own tree, as a template's component would.
class Holder : public Behaviour<Holder> {
public:
    ServiceRef<PoisonGasApi> poisonGas;
};

TEST(ServiceRefTest, ReachesTheComponentThroughItsInterfaceUntilItIsDestroyed) {
    Scene scene;
    Gas& gas = scene.CreateObject("Gas").AddComponent<Gas>();
    ServiceRef<PoisonGasApi> ref = &gas;
    ASSERT_TRUE(ref);
    ref->Pause();
    EXPECT_EQ(gas.paused, 1);
    EXPECT_FALSE(ServiceRef<PoisonGasApi>());

    scene.Destroy(gas.gameObject());
    // The reference is read only after a tick, so the test does not fix the exact moment at which
    // it empties.
    scene.Tick(0.02);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST(ServiceRefTest, ACopiedTreeRefersToItsOwnCopy) {
    Scene scene;
    GameObject& root = scene.CreateTemplate("Rig");
    GameObject& gasObj = scene.CreateObject("Gas", &root);
    Gas& gas = gasObj.AddComponent<Gas>();
    root.AddComponent<Holder>().poisonGas = &gas;

    GameObject& copy = scene.Instantiate(root);
    Holder* holder = copy.GetComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(holder->poisonGas);
    holder->poisonGas->Pause();
    // 0 here and 1 on the copy show that the reference was remapped; a plain pointer copy would
    // give 1 and 0.
    EXPECT_EQ(gas.paused, 0);
    EXPECT_EQ(copy.children().front()->GetComponent<Gas>()->paused, 1);
}

}  // namespace
}  // namespace brim
