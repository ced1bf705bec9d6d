/*
 * Checks how a scene swaps its contents through builders registered by name, and how it hands out
 * services by type. Recorders write their lifecycle calls to a shared journal, whose order shows
 * when the old objects go and the new ones come. A load asked for outside a frame or builder is
 * complete when LoadScene returns; a single load asked for inside one is put off until that frame
 * or build has ended.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/core/CoreTestKit.h"

namespace brim {
namespace {

using testkit::Journal;
using testkit::Recorder;

// The builders capture this, so a Game must stay where it was constructed. The journal is declared
// first and so outlives the scene whose recorders were given it.
struct Game {
    Journal j;
    Scene scene;
    Game() {
        scene.RegisterScene("Menu", [this](Scene& s) { s.CreateObject("MenuCam").AddComponent<Recorder>(j); });
        scene.RegisterScene("Track", [this](Scene& s) {
            auto& car = s.CreateObject("Car");
            car.AddComponent<Recorder>(j);
            s.CreateObject("Wheel", &car).AddComponent<Recorder>(j);
        });
        scene.RegisterScene("Hud", [this](Scene& s) { s.CreateObject("Hud").AddComponent<Recorder>(j); });
    }
};

TEST(SceneLoadTest, SingleLoadReplacesEverythingAndAdditiveAddsBeside) {
    Game g;
    ASSERT_TRUE(g.scene.LoadScene("Menu"));
    Ref<GameObject> cam(g.scene.Find("MenuCam"));
    g.scene.Tick(0.1);
    g.j.clear();

    ASSERT_TRUE(g.scene.LoadScene("Track"));
    // The old objects are torn down in full before the new builder runs. Awake and OnEnable come
    // during the build in creation order, while Start waits for the first tick.
    EXPECT_EQ(g.j, (Journal{"MenuCam.OnDisable", "MenuCam.OnDestroy", "Car.Awake", "Car.OnEnable", "Wheel.Awake",
                            "Wheel.OnEnable"}));
    EXPECT_FALSE(cam);
    EXPECT_EQ(g.scene.Find("Wheel")->sceneName, "Track");

    g.j.clear();
    ASSERT_TRUE(g.scene.LoadScene("Hud", true));
    EXPECT_EQ(g.j, (Journal{"Hud.Awake", "Hud.OnEnable"}));
    EXPECT_NE(g.scene.Find("Car"), nullptr);
    EXPECT_EQ(g.scene.Find("Hud")->sceneName, "Hud");
    // Car, its child Wheel and Hud: children count as objects of their own.
    EXPECT_EQ(g.scene.objectCount(), 3u);
}

TEST(SceneLoadTest, UnknownSceneChangesNothing) {
    Game g;
    testkit::WarningCatcher warnings;
    g.scene.LoadScene("Menu");
    EXPECT_FALSE(g.scene.LoadScene("Moon"));
    EXPECT_FALSE(g.scene.LoadScene("Moon", true));
    EXPECT_NE(g.scene.Find("MenuCam"), nullptr);
    EXPECT_EQ(warnings.lines.size(), 2u);
}

// Loading from inside a frame finishes the frame on the old scene first.
TEST(SceneLoadTest, LoadRequestedMidFrameHappensWhenTheFrameEnds) {
    Game g;
    g.scene.LoadScene("Menu");
    g.scene.Tick(0.1);
    auto* cam = g.scene.Find("MenuCam")->GetComponent<Recorder>();
    cam->frames = true;
    cam->onUpdate = [](Recorder& self) {
        // Clears the hook so that the load is requested only once.
        self.onUpdate = nullptr;
        // True here means the request was accepted, not that the load is done, so MenuCam can
        // still be found on the next line.
        EXPECT_TRUE(self.scene().LoadScene("Track"));
        EXPECT_NE(self.scene().Find("MenuCam"), nullptr);
    };
    g.j.clear();
    // A tick of 0.1 s is far shorter than this fixed step, which keeps fixed updates out of the
    // expected journal.
    g.scene.time().fixedDeltaTime = 1.0f;
    g.scene.Tick(0.1);
    EXPECT_EQ(g.j, (Journal{"MenuCam.Update", "MenuCam.LateUpdate", "MenuCam.OnDisable", "MenuCam.OnDestroy",
                            "Car.Awake", "Car.OnEnable", "Wheel.Awake", "Wheel.OnEnable"}));
    g.j.clear();
    g.scene.Tick(0.1);
    EXPECT_EQ(g.j, (Journal{"Car.Start", "Wheel.Start"}));
}

TEST(SceneLoadTest, SingleLoadAskedByABuilderRunsAfterThatBuild) {
    Game g;
    g.scene.RegisterScene("Boot", [&](Scene& s) {
        s.CreateObject("Logo").AddComponent<Recorder>(g.j);
        EXPECT_TRUE(s.LoadScene("Menu"));
        EXPECT_NE(s.Find("Logo"), nullptr) << "the builder's own objects were torn down under it";
    });
    // No tick follows: Boot is built, then the Menu load it asked for runs, all before this call
    // returns.
    g.scene.LoadScene("Boot");
    EXPECT_EQ(g.j, (Journal{"Logo.Awake", "Logo.OnEnable", "Logo.OnDisable", "Logo.OnDestroy", "MenuCam.Awake",
                            "MenuCam.OnEnable"}));
}

TEST(SceneLoadTest, SingleLoadDropsThePreviousScenesTemplates) {
    Game g;
    Ref<GameObject> bullet;
    g.scene.RegisterScene("Range", [&](Scene& s) { bullet = &s.CreateTemplate("Bullet"); });
    g.scene.LoadScene("Range");
    ASSERT_TRUE(bullet);
    g.scene.LoadScene("Range", true);
    EXPECT_TRUE(bullet) << "an additive load keeps what is loaded";
    Ref<GameObject> additiveBullet = bullet;
    g.scene.LoadScene("Menu");
    // The single load also drops templates that came from an additive load.
    EXPECT_FALSE(additiveBullet);
}

struct Audio {
    int volume = 7;
};

TEST(SceneLoadTest, ServicesAreFoundByType) {
    Scene scene;
    Audio audio;
    EXPECT_EQ(scene.Get<Audio>(), nullptr);
    // The scene hands back the very pointer it was given, so the provider has to outlive its use.
    scene.Provide(&audio);
    EXPECT_EQ(scene.Get<Audio>(), &audio);
    EXPECT_EQ(scene.Get<int>(), nullptr);
    // The type must be spelled out because nullptr gives nothing to deduce it from; providing null
    // removes the service.
    scene.Provide<Audio>(nullptr);
    EXPECT_EQ(scene.Get<Audio>(), nullptr);
}

}  // namespace
}  // namespace brim
