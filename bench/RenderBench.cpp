// Frames per second of the GL ES renderer on 3000 boxes at 1280 x 720, with and without
// shadows and blur. Software GL on shared machines is noisy: read `vsPlainPass`, the frame's
// cost over the same triangles drawn by hand in the same process with the plainest lit
// shader in one pass (one instanced draw per colour, no shadows, no blur).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlResources.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace brim {
namespace {

// Holds one window, scene and renderer. Members are destroyed in reverse order, so the renderer
// goes before the scene and platform it was created from. The camera pointer is borrowed from the
// scene and stays null until Open succeeds.
struct Stage {
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<GlRenderer> renderer;
    Camera* camera = nullptr;

    bool Open(benchmark::State& state) {
        // Only filled in when unset, so a driver chosen by the caller wins. It has to happen
        // before the platform opens, because SDL reads the variable when its video starts.
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.vsync = false;
        o.resizable = false;
        std::string error;
        platform = SdlPlatform::Open(o, &error);
        if (platform) {
            scene = std::make_unique<Scene>();
            renderer = GlRenderer::Create(*scene, *platform, &error);
        }
        // One test covers both failures: without a platform the renderer is never created and
        // stays null, and the error text comes from whichever step failed.
        if (!renderer) {
            state.SkipWithError(error.c_str());
            return false;
        }
        // GL calls can return before the drawing is done. The hand-drawn frame ends in glFinish,
        // so the two times compare only if the renderer waits as well.
        renderer->SetFinishEachFrame(true);
        GameObject& cam = scene->CreateObject("Camera");
        cam.transform().SetEulerAngles({60, 0, 0});
        // The rotation must be set first, since forward follows from it. Backing off 100 units
        // along forward keeps the origin in the centre of the view.
        cam.transform().SetPosition(-cam.transform().forward() * 100.0f);
        camera = &cam.AddComponent<Camera>();
        camera->orthographicSize = 36;  // the game's widest zoom
        return true;
    }

    // Needs the scene to exist. Both the benchmark and the reference pass fill their scenes here,
    // which keeps the triangles the same. Every object is created without a parent, and the
    // reference pass relies on that when it walks only the roots.
    void AddBoxes() {
        GameObject& sun = scene->CreateObject("Sun");
        sun.transform().SetEulerAngles({50, -30, 0});
        sun.AddComponent<Light>();
        // Flat ground receives shadows but has none to cast, as the island's tiles.
        auto& ground = scene->CreateObject("Ground").AddComponent<MeshRenderer>(Mesh::Plane(400, 400), Material::Lit({0.5f, 0.7f, 0.4f}));
        ground.castShadows = false;
        const Color colours[] = {{1, 0.2f, 0.2f}, {1, 0.9f, 0.2f}, {0.2f, 0.4f, 1}, {0.1f, 0.1f, 0.1f}, {0.95f, 0.95f, 0.95f}, {0.2f, 0.8f, 0.3f}};
        std::shared_ptr<Material> mats[6];
        // Materials and the box mesh are shared, so 3000 boxes fall into six colours of 500 each;
        // with the ground, the reference pass ends up with seven groups.
        for (int i = 0; i < 6; ++i) mats[i] = Material::Lit(colours[i]);
        auto box = Mesh::Box();
        // 75 x 40 boxes, most of them in view.
        for (int i = 0; i < 3000; ++i) {
            GameObject& o = scene->CreateObject("Box");
            // For i = 151 the cell is gx 1, gz 2, so x = (1 - 37) * 1.8 = -64.8 and z = (2 - 20) *
            // 1.8 = -32.4.
            const int gx = i % 75, gz = i / 75;
            // Heights cycle through 0.5, 1.5, 2.5, 1 and 2. Half the height as y rests a unit box
            // centred on its origin on the ground.
            const float h = 0.5f + static_cast<float>((i * 7) % 5) * 0.5f;
            o.transform().SetPosition({(static_cast<float>(gx) - 37.0f) * 1.8f, h * 0.5f, (static_cast<float>(gz) - 20.0f) * 1.8f});
            o.transform().SetLocalScale({1, h, 1});
            o.transform().SetEulerAngles({0, static_cast<float>(i % 90), 0});
            o.AddComponent<MeshRenderer>(box, mats[i % 6]);
        }
    }
};

// The reference: the boxes and the ground in raw GL ES, Lambert-lit, no shadows.
const char* const kPlainVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
uniform mat4 uViewProj;
out vec3 vNormal;
void main() {
    mat4 model = mat4(aM0, aM1, aM2, aM3);
    vNormal = mat3(model) * aNormal;
    gl_Position = uViewProj * model * vec4(aPos, 1.0);
}
)";
// The normal is normalised here because the model matrix also scales it: a box 2.5 high gives its
// top a normal of length 2.5. The light factor runs from 0.55 facing away to 1.15 facing the
// light.
const char* const kPlainFragment = R"(#version 300 es
precision mediump float;
uniform vec3 uColor;
uniform vec3 uToLight;
in vec3 vNormal;
out vec4 fragColor;
void main() { fragColor = vec4(uColor * (0.55 + 0.6 * max(dot(normalize(vNormal), uToLight), 0.0)), 1.0); }
)";

// Returns seconds per frame, or 0 when setup fails. A positive result is kept in the static and
// reused by later calls, while a failure is tried again. The window size, camera and boxes must
// stay the same as in Stage::Open, or the ratio compares different pictures.
double MeasurePlainPass() {
    static double seconds = 0;
    if (seconds > 0) return seconds;
    Stage s;
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    o.resizable = false;
    s.platform = SdlPlatform::Open(o);
    if (!s.platform) return 0;
    s.scene = std::make_unique<Scene>();
    s.renderer = GlRenderer::Create(*s.scene, *s.platform);
    if (!s.renderer) return 0;
    GameObject& cam = s.scene->CreateObject("Camera");
    cam.transform().SetEulerAngles({60, 0, 0});
    cam.transform().SetPosition(-cam.transform().forward() * 100.0f);
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = 36;
    s.AddBoxes();
    // The items as the renderer would gather them, grouped by mesh and colour.
    struct Group {
        std::shared_ptr<Mesh> mesh;
        Color colour;
        std::vector<float> models;
    };
    std::vector<Group> groups;
    for (const auto& obj : s.scene->roots()) {
        auto* mr = obj->GetComponent<MeshRenderer>();
        // The camera and the sun are roots too, but have nothing to draw.
        if (!mr) continue;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& g) { return g.mesh == mr->mesh && g.colour == mr->material().color; });
        // Inserting may move the vector's elements, so the iterator is replaced by the one that
        // insert returns.
        if (it == groups.end()) it = groups.insert(groups.end(), Group{mr->mesh, mr->material().color, {}});
        const Matrix4 m = Matrix4::TRS(obj->transform().position(), obj->transform().rotation(), obj->transform().lossyScale());
        it->models.insert(it->models.end(), m.m, m.m + 16);
    }
    // Declared after the stage, so both are destroyed while its platform still exists.
    GlProgram program;
    GlResources resources;
    if (!program.Build(kPlainVertex, kPlainFragment, nullptr)) return 0;
    GLuint vbo = 0;
    glGenBuffers(1, &vbo);
    const Matrix4 viewProj = camera.projectionMatrix() * camera.viewMatrix();
    // Forward is the way the light travels; the shader's dot product needs the direction back
    // towards it.
    const Vector3 toLight = -s.scene->Find("Sun")->transform().forward();
    auto frame = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 1280, 720);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        program.Use();
        glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
        glUniform3f(program.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
        for (const Group& g : groups) {
            const GlResources::GpuMesh& gpu = resources.MeshFor(g.mesh);
            glBindVertexArray(gpu.vao);
            // glVertexAttribPointer records whichever buffer is bound at that moment, so this bind
            // must come before the attribute loop. One buffer serves all groups and is refilled
            // before each draw.
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.models.size() * sizeof(float)), g.models.data(), GL_STREAM_DRAW);
            // A mat4 takes four vec4 attributes, one per column, at locations 3 to 6. Column 2,
            // for example, is location 5 at byte 32 of the 64-byte matrix. Divisor 1 moves on one
            // matrix per box instead of per vertex.
            for (GLuint i = 0; i < 4; ++i) {
                glEnableVertexAttribArray(3 + i);
                glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float), reinterpret_cast<void*>(i * 4 * sizeof(float)));
                glVertexAttribDivisor(3 + i, 1);
            }
            glUniform3f(program.Uniform("uColor"), g.colour.r, g.colour.g, g.colour.b);
            glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(g.models.size() / 16));
        }
        glBindVertexArray(0);
        s.platform->SwapBuffers();
        glFinish();
    };
    // Untimed frames absorb first-use costs before the clock starts.
    for (int i = 0; i < 5; ++i) frame();
    const int frames = 60;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    glDeleteBuffers(1, &vbo);
    return seconds;
}

// Expects at least one frame. With 3 s over 150 frames, a frame takes 20 ms and fps is 50; against
// a plain pass of 5 ms, vsPlainPass is 4. The counter is left out when the plain pass could not be
// measured.
void Report(benchmark::State& state, const Stage& s, double seconds, long frames) {
    const double perFrame = seconds / static_cast<double>(frames);
    state.counters["fps"] = 1.0 / perFrame;
    const double plain = MeasurePlainPass();
    if (plain > 0) state.counters["vsPlainPass"] = perFrame / plain;
    state.counters["drawn"] = s.renderer->stats().itemsDrawn;
    state.counters["draw_calls"] = s.renderer->stats().drawCalls;
}

void RunFrames(benchmark::State& state, Stage& s) {
    for (int i = 0; i < 3; ++i) s.scene->Tick(1.0 / 60.0);  // uploads and first-use costs
    double seconds = 0;
    long frames = 0;
    // The Tick is timed with its own clock, so the per-frame counters cover nothing but the frame
    // itself.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.scene->Tick(1.0 / 60.0);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    Report(state, s, seconds, frames);
}

// Arguments: shadows (0/1), blur (0/1).
void BM_Render3000Boxes(benchmark::State& state) {
    Stage s;
    if (!s.Open(state)) return;
    s.AddBoxes();
    // Settings are applied before RunFrames, so its warm-up frames already pay for the first use
    // of shadows or blur.
    s.renderer->settings().shadows = state.range(0) != 0;
    if (state.range(1) != 0) s.camera->gameObject().AddComponent<BlurEffect>().blurSize = 3;
    RunFrames(state, s);
}
// The library may call the function several times per argument pair while it looks for an
// iteration count. Each call opens a new Stage, but the plain pass is measured once per process.
BENCHMARK(BM_Render3000Boxes)
    ->ArgNames({"shadows", "blur"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace brim
