#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlBlur.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlResources.h"
#include "engine/render/GlShadowMap.h"
#include "engine/render/GlStillFrame.h"
#include "engine/render/GlUiPass.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/ShadowReach.h"
#include "engine/render/ShadowRects.h"
#include "engine/render/UiDrawList.h"

namespace brim {

class Camera;

// Draws the scene with OpenGL ES 3.0 into the platform's window at the end of every frame:
// per camera an optional shadow pass from the light, opaque batches, then transparent
// surfaces and particles, then the camera's blur. The frame is shown when the next one
// starts drawing.
class GlRenderer final : public Renderer {
public:
    // Null, with `error` set, when the platform has no GL context or a shader fails.
    // Destroy it before the platform: its GL objects live in the platform's context.
    static std::unique_ptr<GlRenderer> Create(Scene& scene, Platform& platform, std::string* error = nullptr);
    ~GlRenderer() override;

    bool drawsPixels() const override { return true; }
    void EndOfFrame() override;

    // What the last frame did, for benchmarks and culling checks.
    struct Stats {
        int drawCalls = 0;
        int uiDrawCalls = 0;  // of those, the 2D overlay's
        int itemsDrawn = 0;  // mesh renderers that reached a camera
        int itemsCulled = 0;
        int shadowCasters = 0;
        int shadowMapSize = 0;  // texels across, when a shadow map was drawn
        long shadowRectPixels = 0;  // of wide surfaces, inside the rectangles drawn with the map
        int particles = 0;
        int uiQuads = 0;  // quads of the 2D overlay
        bool stillFrame = false;  // the kept frame shown again, nothing drawn
    };
    const Stats& stats() const { return stats_; }
    // Wait for the GPU at the end of each frame, so a frame's measured time includes its
    // drawing (an off-screen surface's swap does not wait).
    void SetFinishEachFrame(bool on) { finishEachFrame_ = on; }
    // Off: every surface that takes shadows looks the map up, even where no shadow can fall,
    // and every caster in the map is drawn into it (the same picture, drawn the slow way; for
    // comparing).
    void SetShadowsOnlyWhereTheyReach(bool on) { onlyWhereReached_ = on; }
    // On (the default on Mesa's software rasteriser): the shadowed draws wait for the shadow
    // pass alone, see GlShadowMap::HandOver. Off: for whatever the driver waits for. The same
    // picture either way.
    void SetHandOverShadowMap(bool on) { shadowMap_.SetHandOver(on); }

private:
    GlRenderer(Scene& scene, Platform& platform);
    bool Init(std::string* error);
    // `cover`: a colour over the whole picture, for the blur's last pass to lay on.
    void DrawCamera(Camera& cam, int width, int height, const UiDrawList::Cover& cover);
    // `reduce`: the picture is drawn that many times smaller each way, and so is the map.
    bool ShadowPass(const Camera& cam, Matrix4& lightViewProj, int reduce);
    // Without a camera: the shadow pass, depth only.
    void DrawBatches(const std::vector<int>& order, const Camera* cam, bool shadowsOn);
    // A wide surface (a tile's ground): only its parts in view, without the shadow map; the
    // rectangles of the picture where a shadow can fall on it are kept for drawing again
    // with the map at the end of the opaque batches.
    void DrawWide(const RenderList::Item& item, const GlResources::GpuMesh& g, std::size_t instance, bool shadowsOn);
    void DrawInstances(const GlResources::GpuMesh& g, std::size_t first, int count, std::uint32_t firstIndex,
                       std::uint32_t indexCount);
    // Whether an item draws in the shadowed form.
    bool Shadowed(const RenderList::Item& item, const Bounds& bounds, bool shadowsOn) const;
    std::size_t BuildParticles(const Camera& cam, const RenderList::Emitter& e);
    void SetMaterial(const Material& m, bool shadowed);
    // Shows the last frame, if it is still waiting to be shown.
    void ShowLastFrame();
    void SetCameraUniforms(const Matrix4& viewProj, const Matrix4& lightViewProj);
    // The picture the cameras draw into: the window, or one of the chosen resolution.
    unsigned Target(int width, int height, int drawableWidth, int drawableHeight);

    RenderList list_;
    GlResources resources_;
    // The lit program in its four forms: bit 0 textured, bit 1 shadowed.
    GlProgram lit_[4];
    GlProgram depth_, particle_;
    struct LitUniforms {
        int viewProj, lightViewProj, uvST, color, toLight, lightColor, ambient, unlit, shadowStrength;
    } lu_[4]{};
    int depthViewProj_ = -1, particleViewProj_ = -1, particleTex_ = -1;
    GlBlur blur_;
    GlUiPass ui_;
    UiDrawList uiList_, uiLast_;  // this frame's overlay and the last one's
    UiDrawList::Cover uiLastCover_;
    GlStillFrame still_;
    unsigned instanceVbo_ = 0, particleVao_ = 0, particleVbo_ = 0;
    GlShadowMap shadowMap_;
    unsigned resFbo_ = 0, resColor_ = 0, resDepth_ = 0;
    int resW_ = 0, resH_ = 0;
    unsigned target_ = 0;
    std::vector<int> visible_, casters_, opaque_;
    std::vector<Vector3> viewPoints_;  // of what the shadow pass can darken
    std::vector<float> itemDepth_;                              // per item, along the camera's view
    std::vector<char> itemShadowed_, itemWide_;                 // per item, for the camera's pass
    ShadowReach reach_;
    ShadowRects rects_;
    std::vector<std::array<Vector3, 3>> planes_;  // of the part being drawn, in the world
    Frustum viewFrustum_;
    std::vector<std::pair<std::size_t, std::size_t>> batches_;  // ranges of opaque_
    // What reads the shadow map, drawn after the rest: batches (index, first instance), and
    // wide surfaces' rectangles.
    std::vector<std::pair<std::size_t, std::size_t>> lateBatches_;
    struct Late {
        const RenderList::Item* item;
        const GlResources::GpuMesh* mesh;
        std::size_t instance;
        std::uint32_t firstIndex, indexCount;
        std::size_t firstRect, rectCount;  // in lateRects_
    };
    std::vector<Late> late_;
    std::vector<PixelRect> lateRects_;
    std::vector<float> instances_;
    std::vector<float> particleVerts_;
    Stats stats_;
    long frames_ = 0;
    bool finishEachFrame_ = false;
    bool lastFrameWaits_ = false;  // drawn, not yet swapped to the screen
    bool onlyWhereReached_ = true;
};

}  // namespace brim
