/*
 * Gives rendering tests a small scene and real frames to measure. SetUp opens the platform, then
 * makes the scene, then the renderer that is built on both, and fills the scene with a camera, a
 * light and the ground. A test adds meshes, calls Frame to tick once and get the captured picture,
 * and reads it through PixelOf, LumaOf or EdgeEnergy.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace brim::rendertest {

// A GL ES window off screen (no X server needed), a renderer that keeps every frame,
// a camera looking down at the origin at an angle, a light and a grey ground.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int W = 320, H = 240;

    void SetUp() override {
        // Must be set before the platform opens, since SDL picks its video driver when video
        // starts. The 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.width = W;
        o.height = H;
        o.vsync = false;
        std::string error;
        platform = SdlPlatform::Open(o, &error);
        // A failed ASSERT leaves SetUp and skips the test body, but TearDown still runs. Its
        // resets do nothing on pointers that are still null.
        ASSERT_TRUE(platform) << error;
        scene = std::make_unique<Scene>();
        renderer = GlRenderer::Create(*scene, *platform, &error);
        ASSERT_TRUE(renderer) << error;
        renderer->SetCaptureFrames(true);

        GameObject& camObj = scene->CreateObject("Camera");
        camObj.SetTag("MainCamera");
        camObj.transform().SetEulerAngles({60, 20, 0});
        // Stepping back 40 along its own forward keeps the origin in the middle of the view. The
        // angles must be set first, because forward() depends on them.
        camObj.transform().SetPosition(-camObj.transform().forward() * 40.0f);
        camera = &camObj.AddComponent<Camera>();
        camera->orthographicSize = 10.0f;
        camera->backgroundColor = {0, 0, 0, 1};

        GameObject& lightObj = scene->CreateObject("Sun");
        lightObj.transform().SetEulerAngles({50, -30, 0});
        light = &lightObj.AddComponent<Light>();
        light->shadowStrength = 1.0f;

        ground = &AddMesh("Ground", Mesh::Plane(60, 60), Color(0.8f, 0.8f, 0.8f), {0, 0, 0});
    }

    void TearDown() override {
        // Goes in the reverse order of SetUp: the renderer was created from references to the
        // scene and the platform, so it goes before them.
        renderer.reset();
        scene.reset();
        platform.reset();
    }

    MeshRenderer& AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh, Color c, Vector3 pos,
                          GameObject* parent = nullptr) {
        GameObject& o = scene->CreateObject(name, parent);
        o.transform().SetPosition(pos);
        return o.AddComponent<MeshRenderer>(std::move(mesh), Material::Lit(c));
    }

    const Image& Frame() {
        scene->Tick(1.0 / 60.0);
        return renderer->lastFrame();
    }

    // The frame's pixel where a world point shows, by the camera's own projection.
    static const std::uint8_t* PixelOf(const Image& img, const Camera& cam, const Vector3& world) {
        const Vector3 s = cam.WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        // EXPECT only records the failure and carries on, so the clamp below is what keeps the
        // read inside the image.
        EXPECT_TRUE(x >= 0 && x < img.width && y >= 0 && y < img.height) << "off screen: " << s.x << ", " << s.y;
        return img.At(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
    }
    static float LumaOf(const Image& img, const Camera& cam, const Vector3& world) {
        const std::uint8_t* p = PixelOf(img, cam, world);
        // The weights add up to 1, so the result stays within 0 to 255; alpha is ignored.
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }

    // Sum of brightness steps between neighbouring pixels: sharp edges score high.
    static double EdgeEnergy(const Image& img) {
        double sum = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x + 1 < img.width; ++x) sum += std::fabs(img.Luma(x + 1, y) - img.Luma(x, y));
        return sum;
    }

    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<GlRenderer> renderer;
    // These three point at components owned by the scene's objects and must not be used once
    // TearDown has reset the scene.
    Camera* camera = nullptr;
    Light* light = nullptr;
    MeshRenderer* ground = nullptr;
};

}  // namespace brim::rendertest
