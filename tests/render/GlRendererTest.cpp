#include <filesystem>

#include "tests/render/RenderTestKit.h"

namespace brim::rendertest {
namespace {

bool Dominant(const std::uint8_t* p, int channel) {
    return p[channel] > 60 && p[channel] > p[(channel + 1) % 3] * 2 && p[channel] > p[(channel + 2) % 3] * 2;
}

TEST_F(RenderFixture, BoxesShowWhereTheCameraProjectsThem) {
    const Vector3 redAt{-4, 0.5f, -2}, blueAt{5, 0.5f, 3};
    AddMesh("Red", Mesh::Box(), Color::red(), redAt);
    AddMesh("Blue", Mesh::Box(), Color::blue(), blueAt);
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        camera->orthographic = ortho;
        camera->fieldOfView = 30;
        const Image& img = Frame();
        ASSERT_EQ(img.width, W);
        ASSERT_EQ(img.height, H);
        // The tops of the boxes face up, toward the camera and the light.
        const Vector3 up{0, 0.5f, 0};
        EXPECT_TRUE(Dominant(PixelOf(img, *camera, redAt + up), 0));
        EXPECT_TRUE(Dominant(PixelOf(img, *camera, blueAt + up), 2));
        const std::uint8_t* g = PixelOf(img, *camera, {0, 0, 6});
        EXPECT_GT(g[0], 80);
        EXPECT_NEAR(g[0], g[1], 2);
        EXPECT_NEAR(g[1], g[2], 2);
        // Left in the world is left on the screen: the picture is not mirrored.
        EXPECT_LT(camera->WorldToScreenPoint(redAt).x, camera->WorldToScreenPoint(blueAt).x);
    }
}

TEST_F(RenderFixture, TheBoxShadowIsDarkerThanLitGroundAndGoesWithTheSwitch) {
    AddMesh("Tower", Mesh::Box({2, 6, 2}), Color::white(), {0, 3, 0});
    const Vector3 dir = light->transform().forward();
    // Follow light rays through the middle of the tower down to the ground, on both sides.
    const Vector3 mid{0, 3, 0};
    const Vector3 shadowed = mid + dir * (3.0f / -dir.y);
    const Vector3 lit = mid - dir * (3.0f / -dir.y);
    const Vector3 litGround{lit.x, 0, lit.z};
    const Image& on = Frame();
    const float inShadow = LumaOf(on, *camera, shadowed), inLight = LumaOf(on, *camera, litGround);
    EXPECT_LT(inShadow, inLight * 0.75f) << inShadow << " vs " << inLight;

    renderer->settings().shadows = false;
    const Image& off = Frame();
    EXPECT_NEAR(LumaOf(off, *camera, shadowed), LumaOf(off, *camera, litGround), 3.0f);
    EXPECT_EQ(renderer->stats().shadowCasters, 0);
}

// Surfaces no shadow can reach, and the parts of a wide ground no shadow can reach, skip
// the shadow map: the picture stays the same to the pixel, shadows included.
TEST_F(RenderFixture, SurfacesOutOfEveryShadowsReachLookTheSameWithoutTheMap) {
    ground->gameObject().SetActive(false);
    // The island's ground takes shadows but casts none: a wide mesh, and a lawn (a small
    // mesh scaled up) lying on it.
    MeshRenderer& wide = AddMesh("WideGround", Mesh::Plane(300, 300, 60), Color(0.8f, 0.8f, 0.8f), {0, 0, 0});
    wide.castShadows = false;
    MeshRenderer& lawn = AddMesh("Lawn", Mesh::Plane(1, 1), Color(0.3f, 0.6f, 0.25f), {-10, 0.05f, 8});
    lawn.transform().SetLocalScale({60, 1, 40});
    lawn.castShadows = false;
    AddMesh("Tower", Mesh::Box({2, 6, 2}), Color::white(), {-2, 3, 0});
    AddMesh("Ball", Mesh::Sphere(1.5f), Color::green(), {6, 1.5f, -3});
    // High up, drawn into the map only: its shadow falls somewhere on the ground.
    auto cloud = Material::Lit(Color::white());
    cloud->shadowOnly = true;
    GameObject& puff = scene->CreateObject("Puff");
    puff.transform().SetPosition({4, 12, 4});
    puff.transform().SetLocalScale({6, 1.5f, 5});
    puff.AddComponent<MeshRenderer>(Mesh::Sphere(0.5f, 14, 8), cloud);
    // A mast up-light, its long shadow reaching in, and a block off the picture whose shadow
    // falls away from it.
    const Vector3 dir = light->transform().forward();
    const Vector3 across = Vector3{dir.x, 0, dir.z}.normalized();
    AddMesh("Mast", Mesh::Box({0.5f, 30, 0.5f}), Color::white(), Vector3{30, 15, 0} - across * 30.0f);
    AddMesh("Block", Mesh::Box({2, 2, 2}), Color::white(), Vector3{-70, 1, 0} + across * 20.0f);

    struct Case {
        const char* name;
        bool orthographic;
        float tilt;  // of the wide ground, degrees about z
    } cases[] = {{"flat ground, orthographic", true, 0}, {"sloping ground, perspective", false, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->orthographic = c.orthographic;
        camera->fieldOfView = 80;
        wide.transform().SetEulerAngles({0, 0, c.tilt});
        // Wide enough to see ground parts no shadow reaches.
        camera->orthographicSize = 40.0f;
        renderer->SetShadowsOnlyWhereTheyReach(false);
        const std::vector<std::uint8_t> everywhere = Frame().rgba;
        const int allCasters = renderer->stats().shadowCasters;
        renderer->SetShadowsOnlyWhereTheyReach(true);
        const Image& reached = Frame();
        EXPECT_TRUE(reached.rgba == everywhere) << "the picture changed";
        // The block's shadow falls outside the narrower view.
        if (c.orthographic) {
            EXPECT_LT(renderer->stats().shadowCasters, allCasters);
        }
        // The ground looks the map up in a small share of the picture.
        const long rectPixels = renderer->stats().shadowRectPixels;
        EXPECT_GT(rectPixels, 0);
        EXPECT_LT(rectPixels, W * H / 4);
        if (c.tilt != 0) continue;
        // The tower's shadow is still there.
        const Vector3 mid{-2, 3, 0};
        const Vector3 shadowed = mid + dir * (3.0f / -dir.y), lit = mid - dir * (3.0f / -dir.y);
        EXPECT_LT(LumaOf(reached, *camera, shadowed), LumaOf(reached, *camera, {lit.x, 0, lit.z}) * 0.75f);
    }
}

// On the software rasteriser the shadowed draws wait for the shadow pass alone, after a draw
// that must leave no trace; the picture is the same as with the driver's own wait.
TEST_F(RenderFixture, WaitingForTheShadowPassAloneLeavesThePictureAsItWas) {
    ground->gameObject().SetActive(false);
    MeshRenderer& wide = AddMesh("WideGround", Mesh::Plane(300, 300, 60), Color(0.8f, 0.8f, 0.8f), {0, 0, 0});
    wide.castShadows = false;
    AddMesh("Tower", Mesh::Box({2, 6, 2}), Color::white(), {0, 3, 0});
    AddMesh("Ball", Mesh::Sphere(1.5f), Color::green(), {5, 1.5f, -3});
    auto glass = Material::Lit(Color(0.2f, 0.4f, 1.0f, 0.5f));
    glass->renderQueue = Material::Transparent;
    GameObject& pane = scene->CreateObject("Pane");
    pane.transform().SetPosition({-4, 1, 2});
    pane.AddComponent<MeshRenderer>(Mesh::Box({2, 2, 0.2f}), glass);
    renderer->SetHandOverShadowMap(false);
    const std::vector<std::uint8_t> driversWait = Frame().rgba;
    renderer->SetHandOverShadowMap(true);
    const Image& handedOver = Frame();
    EXPECT_TRUE(handedOver.rgba == driversWait) << "the picture changed";
    EXPECT_GT(renderer->stats().shadowRectPixels, 0);
    const Vector3 dir = light->transform().forward();
    const Vector3 mid{0, 3, 0};
    const Vector3 shadowed = mid + dir * (3.0f / -dir.y), lit = mid - dir * (3.0f / -dir.y);
    EXPECT_LT(LumaOf(handedOver, *camera, shadowed), LumaOf(handedOver, *camera, {lit.x, 0, lit.z}) * 0.75f);
}

TEST_F(RenderFixture, AmbientAloneLightsWhatTheLightDoesNotReach) {
    renderer->settings().ambientLight = {0.2274f, 0.3921f, 1.0f, 1.0f};
    light->gameObject().SetActive(false);
    const std::uint8_t* p = PixelOf(Frame(), *camera, {0, 0, 0});
    EXPECT_NEAR(p[0], 0.2274f * 0.8f * 255, 2);
    EXPECT_NEAR(p[1], 0.3921f * 0.8f * 255, 2);
    EXPECT_NEAR(p[2], 0.8f * 255, 2);
}

TEST_F(RenderFixture, InactiveAndOutOfViewObjectsAreNotDrawn) {
    MeshRenderer& box = AddMesh("Box", Mesh::Box({3, 1, 3}), Color::red(), {0, 0.5f, 0});
    AddMesh("FarAway", Mesh::Box(), Color::green(), {500, 0, 500});
    const Image& shown = Frame();
    EXPECT_TRUE(Dominant(PixelOf(shown, *camera, {0, 1, 0}), 0));
    EXPECT_EQ(renderer->stats().itemsDrawn, 2);  // ground and box
    EXPECT_EQ(renderer->stats().itemsCulled, 1);

    box.gameObject().SetActive(false);
    const Image& hidden = Frame();
    EXPECT_FALSE(Dominant(PixelOf(hidden, *camera, {0, 1, 0}), 0));
    EXPECT_EQ(renderer->stats().itemsDrawn, 1);
}

TEST_F(RenderFixture, TransparentQueuesDrawInOrderWhateverTheDistance) {
    // Green sits below red but has the later queue, so it covers red where they overlap.
    MeshRenderer& red = AddMesh("Red", Mesh::Box({4, 0.1f, 4}), Color(1, 0, 0, 0.6f), {0, 2, 0});
    MeshRenderer& green = AddMesh("Green", Mesh::Box({4, 0.1f, 4}), Color(0, 1, 0, 0.6f), {0, 1, 0});
    red.material().renderQueue = 3001;
    green.material().renderQueue = 3002;
    const std::uint8_t* over = PixelOf(Frame(), *camera, {0, 2, 0});
    EXPECT_GT(over[1], over[0]);
    red.material().renderQueue = 3003;
    const std::uint8_t* swapped = PixelOf(Frame(), *camera, {0, 2, 0});
    EXPECT_GT(swapped[0], swapped[1]);
}

TEST_F(RenderFixture, SelfIlluminatedIgnoresLightAndShadow) {
    renderer->settings().ambientLight = {0, 0, 0, 1};
    light->gameObject().SetActive(false);
    MeshRenderer& flash = AddMesh("Flash", Mesh::Box({3, 1, 3}), Color::white(), {0, 0.5f, 0});
    flash.SetMaterial(Material::SelfIlluminated(Color(0.5f, 0.25f, 1.0f)));
    const Image& img = Frame();
    const std::uint8_t* p = PixelOf(img, *camera, {0, 1, 0});
    EXPECT_NEAR(p[0], 128, 1);
    EXPECT_NEAR(p[1], 64, 1);
    EXPECT_EQ(p[2], 255);
    EXPECT_LT(LumaOf(img, *camera, {0, 0, 6}), 1.0f);  // the lit ground is black without light
}

TEST_F(RenderFixture, TextureOffsetScrollsAndTilingRepeats) {
    // Left half black, right half white, sampled without filtering.
    std::vector<std::uint8_t> px = {0, 0, 0, 255, 255, 255, 255, 255};
    auto tex = Texture::FromPixels(2, 1, px);
    tex->smooth = false;
    auto mat = Material::SelfIlluminated(Color::white(), tex);
    ground->SetMaterial(mat);
    // The 60-unit ground repeats the texture every 15 units: black from x = 0 to 7.5.
    mat->mainTextureScale = {4, 1};
    const Image& base = Frame();
    EXPECT_LT(LumaOf(base, *camera, {3, 0, 0}), 5);
    EXPECT_GT(LumaOf(base, *camera, {-3, 0, 0}), 250);
    EXPECT_GT(LumaOf(base, *camera, {10, 0, 0}), 250);
    mat->mainTextureOffset = {0.5f, 0};
    EXPECT_GT(LumaOf(Frame(), *camera, {3, 0, 0}), 250);
    mat->mainTextureOffset = {0, 0};
    mat->mainTextureScale = {2, 1};  // one repeat per 30 units: black from x = 0 to 15
    EXPECT_LT(LumaOf(Frame(), *camera, {10, 0, 0}), 5);
}

TEST_F(RenderFixture, ScreenshotIsWrittenAtTheRequestedGameTime) {
    AddMesh("Red", Mesh::Box({3, 1, 3}), Color::red(), {0, 0.5f, 0});
    const std::string path = ::testing::TempDir() + "brimhaul_shot.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer->RequestScreenshot(path, 0.1));
    for (int i = 0; i < 5; ++i) scene->Tick(1.0 / 60.0);  // 0.083 s
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(renderer->screenshotPending());
    scene->Tick(1.0 / 60.0);
    ASSERT_TRUE(renderer->screenshotDone());
    EXPECT_EQ(renderer->screenshotError(), "");
    const Image png = Image::ReadPng(path);
    EXPECT_EQ(png.rgba, renderer->lastFrame().rgba);
    EXPECT_TRUE(Dominant(PixelOf(png, *camera, {0, 1, 0}), 0));
    std::filesystem::remove(path);
}

TEST_F(RenderFixture, AnOverlayCameraDrawsItsLayerOnTopWithoutASecondShadowPass) {
    constexpr int UiLayer = 5;
    camera->cullingMask = ~(1u << UiLayer);
    AddMesh("Tower", Mesh::Box({2, 6, 2}), Color::white(), {0, 3, 0});
    Frame();
    const int castersAlone = renderer->stats().shadowCasters;

    GameObject& uiObj = scene->CreateObject("UICamera");
    uiObj.transform().SetPosition({0, 1000, 0});  // the 2D UI lives away from the world
    Camera& ui = uiObj.AddComponent<Camera>();
    ui.depth = 1;
    ui.clearColor = false;
    ui.cullingMask = 1u << UiLayer;
    ui.orthographicSize = 5;
    MeshRenderer& badge = AddMesh("Badge", Mesh::Box({1, 1, 0.1f}), Color::white(), {3, 1000, 5});
    badge.gameObject().layer = UiLayer;
    badge.SetMaterial(Material::SelfIlluminated(Color::green()));

    const Image& img = Frame();
    EXPECT_TRUE(PixelOf(img, ui, {3, 1000, 5})[1] == 255 && PixelOf(img, ui, {3, 1000, 5})[0] == 0);
    EXPECT_GT(LumaOf(img, *camera, {-5, 0, 5}), 80);  // the world is still there around it
    EXPECT_EQ(renderer->stats().shadowCasters, castersAlone);
}

TEST_F(RenderFixture, ALowerResolutionIsDrawnSmallAndScaledUpToTheWindow) {
    AddMesh("Red", Mesh::Box({2, 1, 2}), Color::red(), {-4, 0.5f, -2});
    AddMesh("Blue", Mesh::Box({2, 1, 2}), Color::blue(), {5, 0.5f, 3});
    platform->SetResolution(W / 2, H / 2);
    EXPECT_EQ(camera->pixelWidth(), W / 2);
    const Image& img = Frame();
    ASSERT_EQ(img.width, W);  // the picture is the window's
    ASSERT_EQ(img.height, H);
    for (auto [at, channel] : {std::pair{Vector3{-4, 1, -2}, 0}, std::pair{Vector3{5, 1, 3}, 2}}) {
        const Vector3 s = camera->WorldToScreenPoint(at) * 2.0f;
        EXPECT_TRUE(Dominant(img.At(static_cast<int>(s.x), static_cast<int>(s.y)), channel));
    }
    const std::vector<std::uint8_t> half = img.rgba;
    platform->SetResolution(0, 0);
    EXPECT_EQ(camera->pixelWidth(), W);
    EXPECT_NE(Frame().rgba, half);  // drawn at the window's own size again
}

TEST_F(RenderFixture, TheSameSceneGivesTheSamePixels) {
    AddMesh("Ball", Mesh::Sphere(1.5f), Color::green(), {2, 1.5f, 0});
    AddMesh("Cone", Mesh::Cone(1, 2), Color(1, 1, 0), {-3, 1, 1});
    AddMesh("Drum", Mesh::Cylinder(1, 2), Color(0, 1, 1), {-1, 1, -4});
    const std::vector<std::uint8_t> first = Frame().rgba;
    EXPECT_EQ(Frame().rgba, first);
}

}  // namespace
}  // namespace brim::rendertest
