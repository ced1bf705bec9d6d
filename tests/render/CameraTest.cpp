/*
 * Checks how a Camera turns world points into screen pixels and back, where it gets its screen
 * size, and which camera Camera::Main picks. The fixture hangs one camera ten units above the
 * ground on a 1920x1080 headless screen, so expected pixels can be worked out by hand. The
 * projection tests run pairs of points through both conversions, and the Main tests add rival
 * cameras beside the fixture's own.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"

namespace brim {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() : platform(1920, 1080), renderer(scene, platform) {
        GameObject& o = scene.CreateObject("Camera");
        o.transform().SetPosition({100, 10, 200});
        o.transform().SetEulerAngles({90, 0, 0});  // straight down, screen up is world +z
        cam = &o.AddComponent<Camera>();
    }
    // The renderer is built from the scene and the platform, so both must stay declared above it:
    // members are constructed in this order and destroyed in reverse.
    Scene scene;
    HeadlessPlatform platform;
    NullRenderer renderer;
    Camera* cam;
};

struct ScreenCase {
    Vector3 world;
    // x and y are pixels from the bottom left, z is the distance in front of the camera along its
    // view axis.
    Vector3 screen;
};

TEST_F(CameraTest, OrthographicSizeIsHalfTheScreenHeight) {
    cam->orthographicSize = 18;
    // 18 * 16 / 9 = 32 units. Half the height, 540 pixels, spans 18 units, so one unit is 30
    // pixels: z = 209 lies 9 units up, at 540 + 270 = 810.
    const float halfW = 18.0f * 1920.0f / 1080.0f;
    const ScreenCase cases[] = {
        {{100, 0, 200}, {960, 540, 10}},
        {{100, 0, 218}, {960, 1080, 10}},
        {{100, 5, 182}, {960, 0, 5}},
        {{100 + halfW, 0, 200}, {1920, 540, 10}},
        {{100 - halfW / 2, 0, 209}, {480, 810, 10}},
    };
    for (const ScreenCase& c : cases) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.01f);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 0.001f);
    }
}

TEST_F(CameraTest, PerspectiveWidensWithDistance) {
    cam->orthographic = false;
    cam->fieldOfView = 90;  // at distance d the top edge is d above the axis
    // The half height equals the depth, so z = 210 at depth 10 and z = 205 at depth 5 both land on
    // the top edge, and z = 180 at depth 20 on the bottom one.
    const ScreenCase cases[] = {
        {{100, 0, 200}, {960, 540, 10}},
        {{100, 0, 210}, {960, 1080, 10}},
        {{100, 5, 205}, {960, 1080, 5}},
        {{100, -10, 200 - 20}, {960, 0, 20}},
    };
    for (const ScreenCase& c : cases) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.01f);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 0.001f);
    }
}

TEST_F(CameraTest, ScreenPointsAgreeWithTheMatricesTheRendererUses) {
    cam->transform().SetEulerAngles({55, 30, 0});
    for (bool ortho : {true, false}) {
        cam->orthographic = ortho;
        const Matrix4 vp = cam->projectionMatrix() * cam->viewMatrix();
        for (const Vector3& p : {Vector3{100, 0, 205}, Vector3{95, 3, 210}, Vector3{108, -2, 199}}) {
            const Vector3 ndc = vp.MultiplyPoint(p);
            const Vector3 s = cam->WorldToScreenPoint(p);
            // Normalised coordinates run from -1 to 1, so adding 1 and scaling by half the screen,
            // 960 by 540, gives pixels.
            EXPECT_NEAR((ndc.x + 1) * 960, s.x, 0.05f) << ortho;
            EXPECT_NEAR((ndc.y + 1) * 540, s.y, 0.05f) << ortho;
        }
    }
}

TEST_F(CameraTest, ScreenSizeFollowsThePlatformAndFallsBackWithoutRenderer) {
    EXPECT_EQ(cam->pixelWidth(), 1920);
    platform.Resize(800, 600);
    platform.PumpEvents();
    EXPECT_EQ(cam->pixelWidth(), 800);
    EXPECT_EQ(cam->pixelHeight(), 600);
    EXPECT_NEAR(cam->WorldToScreenPoint({100, 0, 200}).x, 400, 0.01f);

    // This scene has neither platform nor renderer, so the camera reports its fallback size.
    Scene bare;
    Camera& lone = bare.CreateObject("Camera").AddComponent<Camera>();
    EXPECT_EQ(lone.pixelWidth(), 1280);
    EXPECT_EQ(lone.pixelHeight(), 720);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCamera) {
    GameObject& ui = scene.CreateObject("UICamera");
    ui.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), cam);  // untagged: the first found
    ui.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(scene), ui.GetComponent<Camera>());
    ui.SetActive(false);
    EXPECT_EQ(Camera::Main(scene), cam);
}

TEST_F(CameraTest, MainAmongSeveralTaggedIsTheFirstInTheTreeAndItsLastEnabledCamera) {
    GameObject& early = scene.CreateObject("Early");
    GameObject& late = scene.CreateObject("Late");
    GameObject& nested = scene.CreateObject("Nested", &early);
    Camera& lateCam = late.AddComponent<Camera>();
    Camera& nestedCam = nested.AddComponent<Camera>();
    late.SetTag("MainCamera");
    nested.SetTag("MainCamera");  // tagged after Late, yet first in the tree
    // Nested hangs under Early, which precedes Late, so a walk down the tree meets it before Late.
    EXPECT_EQ(Camera::Main(scene), &nestedCam);
    nestedCam.SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene), &lateCam);
    // With two enabled cameras on one object the later added wins, the opposite of the rule
    // between objects.
    Camera& second = late.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene), &lateCam);
    // No tagged camera is left enabled, so the choice falls back to the untagged one.
    late.SetActive(false);
    EXPECT_EQ(Camera::Main(scene), cam);
}

}  // namespace
}  // namespace brim
