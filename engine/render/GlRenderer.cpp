#include "engine/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace brim {

namespace {
constexpr GLuint ShadowUnit = 1;
// World heights between which surfaces take shadows: the sea floor to the hill tops.
constexpr float kReceiversLow = -5.0f, kReceiversHigh = 40.0f;

void PushMatrix(std::vector<float>& out, const Matrix4& m) { out.insert(out.end(), m.m, m.m + 16); }

float Forward(const Camera& cam, const Vector3& p) {
    return Vector3::Dot(p - cam.transform().position(), cam.transform().forward());
}

// The corners of what the camera sees between two heights: its frustum cut by them.
void ViewBetween(const Camera& cam, float low, float high, std::vector<Vector3>& out) {
    const Vector3 eye = cam.transform().position();
    const Quaternion rot = cam.transform().rotation();
    const float tanHalf = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f);
    Vector3 c[8];  // bit 0: right, bit 1: top, bit 2: far
    for (int k = 0; k < 8; ++k) {
        const float sx = (k & 1) ? 1.0f : -1.0f, sy = (k & 2) ? 1.0f : -1.0f;
        const float d = (k & 4) ? cam.farClipPlane : cam.nearClipPlane;
        const float hh = cam.orthographic ? cam.orthographicSize : tanHalf * d;
        c[k] = eye + rot * Vector3{sx * hh * cam.aspect(), sy * hh, d};
    }
    for (const Vector3& p : c)
        if (p.y >= low && p.y <= high) out.push_back(p);
    for (int a = 0; a < 8; ++a)
        for (int bit : {1, 2, 4}) {
            if (a & bit) continue;
            const Vector3 &p = c[a], &q = c[a | bit];
            for (float h : {low, high})
                if ((p.y - h) * (q.y - h) < 0.0f) out.push_back(p + (q - p) * ((h - p.y) / (q.y - p.y)));
        }
}
}  // namespace

GlRenderer::GlRenderer(Scene& scene, Platform& platform) : Renderer(scene, platform) {}

std::unique_ptr<GlRenderer> GlRenderer::Create(Scene& scene, Platform& platform, std::string* error) {
    if (!platform.hasGraphics()) {
        if (error) *error = "the platform has no GL context";
        return nullptr;
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer(scene, platform));
    if (!r->Init(error)) return nullptr;
    return r;
}

GlRenderer::~GlRenderer() {
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (resFbo_) glDeleteFramebuffers(1, &resFbo_);
    if (resColor_) glDeleteRenderbuffers(1, &resColor_);
    if (resDepth_) glDeleteRenderbuffers(1, &resDepth_);
}

unsigned GlRenderer::Target(int w, int h, int dw, int dh) {
    if (w == dw && h == dh) return 0;
    if (w != resW_ || h != resH_) {
        if (!resFbo_) {
            glGenFramebuffers(1, &resFbo_);
            glGenRenderbuffers(1, &resColor_);
            glGenRenderbuffers(1, &resDepth_);
        }
        resW_ = w;
        resH_ = h;
        glBindRenderbuffer(GL_RENDERBUFFER, resColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, resDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, resFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resDepth_);
    }
    return resFbo_;
}

bool GlRenderer::Init(std::string* error) {
    for (int form = 0; form < 4; ++form) {
        const bool textured = (form & 1) != 0, shadowed = (form & 2) != 0;
        GlProgram& p = lit_[form];
        if (!p.Build(shaders::LitSource(shaders::LitVertex, textured, shadowed).c_str(),
                     shaders::LitSource(shaders::LitFragment, textured, shadowed).c_str(), error))
            return false;
        lu_[form] = {p.Uniform("uViewProj"), p.Uniform("uLightViewProj"), p.Uniform("uUvST"),
                     p.Uniform("uColor"),    p.Uniform("uToLight"),       p.Uniform("uLightColor"),
                     p.Uniform("uAmbient"),  p.Uniform("uUnlit"),         p.Uniform("uShadowStrength")};
        p.Use();
        glUniform1i(p.Uniform("uTex"), 0);
        glUniform1i(p.Uniform("uShadowMap"), static_cast<GLint>(ShadowUnit));
    }
    if (!depth_.Build(shaders::DepthVertex, shaders::DepthFragment, error)) return false;
    if (!particle_.Build(shaders::ParticleVertex, shaders::ParticleFragment, error)) return false;
    if (!shadowMap_.Init(error)) return false;
    if (!blur_.Init(error)) return false;
    if (!ui_.Init(error)) return false;
    depthViewProj_ = depth_.Uniform("uViewProj");
    particleViewProj_ = particle_.Uniform("uViewProj");
    particleTex_ = particle_.Uniform("uTex");

    glGenBuffers(1, &instanceVbo_);
    glGenBuffers(1, &particleVbo_);
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // Our triangles are clockwise seen from their front, in the picture as on paper.
    glFrontFace(GL_CW);
    if (glGetError() != GL_NO_ERROR) {
        if (error) *error = "GL error during set-up";
        return false;
    }
    return true;
}

void GlRenderer::ShowLastFrame() {
    if (!lastFrameWaits_) return;
    lastFrameWaits_ = false;
    platform().SwapBuffers();
}

void GlRenderer::EndOfFrame() {
    stats_ = Stats{};
    // In the background a phone may have taken the surface away.
    if (platform().paused()) {
        lastFrameWaits_ = false;
        return;
    }
    const int w = screenWidth(), h = screenHeight();
    const int dw = platform().drawableWidth(), dh = platform().drawableHeight();
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) {  // a window shrunk to nothing
        lastFrameWaits_ = false;
        return;
    }
    list_.Gather(scene());
    target_ = Target(w, h, dw, dh);
    // The 2D overlay goes over every camera's picture. It is laid out first: when the last
    // camera ends in the blur's full-screen pass, a sheet over the whole screen goes into that.
    std::swap(uiList_, uiLast_);
    if (UiLayer* ui = scene().Get<UiLayer>()) ui->BuildDrawList(uiList_, w, h);
    else uiList_.Clear({0, 0});
    stats_.uiQuads = static_cast<int>(uiList_.quadCount());
    const Camera* last = list_.cameras.empty() ? nullptr : list_.cameras.back();
    const BlurEffect* blur = last ? last->gameObject().GetComponent<BlurEffect>() : nullptr;
    const UiDrawList::Cover cover = blur && blur->active() ? uiList_.TakeLeadingCover() : UiDrawList::Cover{};
    const bool uiSame = uiList_.SameAs(uiLast_) && cover == uiLastCover_;
    uiLastCover_ = cover;
    // The last frame is swapped to the screen only now: on a software rasteriser its drawing
    // went on meanwhile, beside this frame's game logic and the lists above. Nothing has drawn
    // into the window's back buffer since.
    ShowLastFrame();

    // One camera fully blurred (a menu over the match): the frame is kept, and while the
    // blur stands and the overlay is the same, the kept frame is shown again.
    const bool blurredAlone = list_.cameras.size() == 1 && blur && blur->active() && GlBlur::Full(blur->blurSize);
    if (blurredAlone && uiSame && blur_.Reusable(blur->blurSize, w, h, blur->downsample) &&
        still_.Holds(w, h, blur_.picture())) {
        blur_.Stand();
        still_.Show(target_);
        stats_.stillFrame = true;
    } else {
        const unsigned shown = target_;
        if (blurredAlone) target_ = still_.Begin(w, h);
        else still_.Drop();
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        glViewport(0, 0, w, h);
        glDepthMask(GL_TRUE);
        // A first camera that clears the picture itself does so after its shadow pass, in
        // the same pass as its drawing: cleared here as well, the clear would run alone.
        const Camera* first = list_.cameras.empty() ? nullptr : list_.cameras.front();
        const BlurEffect* firstBlur = first ? first->gameObject().GetComponent<BlurEffect>() : nullptr;
        if (!first || !first->clearColor || (firstBlur && firstBlur->active())) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        for (Camera* cam : list_.cameras) DrawCamera(*cam, w, h, cam == last ? cover : UiDrawList::Cover{});
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        stats_.uiDrawCalls = ui_.Draw(uiList_, resources_, w, h);
        stats_.drawCalls += stats_.uiDrawCalls;
        if (blurredAlone) {
            still_.Keep(blur_.picture());
            target_ = shown;
            still_.Show(target_);
        }
    }
    if (target_ != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }

    if (WantsPixelsThisFrame()) {
        // Read before the swap: afterwards the back buffer is undefined.
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, dw, dh, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        Image frame = Image::FromBottomUp(dw, dh, rows.data());
        for (std::size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;  // a picture is opaque
        TakePixels(std::move(frame));
    }
    scene().WaitForSaves();  // a commit still in flight ran beside the drawing
    // Handed to the rasteriser now, shown at the next frame's drawing.
    glFlush();
    lastFrameWaits_ = true;
    if (finishEachFrame_) glFinish();
    if (++frames_ % 300 == 0) resources_.Sweep();
}

bool GlRenderer::ShadowPass(const Camera& cam, Matrix4& lightViewProj, int reduce) {
    const RenderSettings& s = settings();
    Light* light = list_.light;
    if (!s.shadows || !light || !light->shadows || light->shadowStrength <= 0.0f) return false;

    // The part of the camera's view that gets shadows, seen from the light.
    const Transform& ct = cam.transform();
    const float nearD = cam.nearClipPlane;
    const float farD = std::min(cam.farClipPlane, nearD + s.shadowDistance);
    const Vector3 lightDir = light->transform().forward().normalized();
    const Vector3 up = std::fabs(lightDir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const Quaternion lq = Quaternion::LookRotation(lightDir, up);
    const Quaternion inv = Quaternion::Inverse(lq);
    // Shadows fall on the ground and what stands on it: where the view's corner rays cross the
    // heights that holds, not the whole depth of the view. A map spent on that alone needs far
    // fewer texels for the same sharpness.
    Bounds box;
    const float tanHalf = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f);
    const Vector3 eye = ct.position();
    const Quaternion rot = ct.rotation();
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            // A corner ray, parametrised by depth along the view.
            Vector3 origin = eye, step;
            if (cam.orthographic) {
                const float hh = cam.orthographicSize, hw = hh * cam.aspect();
                origin = eye + rot * Vector3{sx * hw, sy * hh, 0.0f};
                step = rot * Vector3{0.0f, 0.0f, 1.0f};
            } else {
                step = rot * Vector3{sx * tanHalf * cam.aspect(), sy * tanHalf, 1.0f};
            }
            for (float height : {kReceiversLow, kReceiversHigh}) {
                float d = std::fabs(step.y) > 1e-4f ? (height - origin.y) / step.y : farD;
                if (!(d > 0.0f)) d = farD;
                d = std::clamp(d, nearD, farD);
                box.Encapsulate(inv * (origin + step * d));
            }
        }
    // Casters between the light and the view still throw shadows into it.
    box.min.z -= 500.0f;
    const int size = std::clamp(s.shadowMapSize / std::max(reduce, 1), 256, 4096);
    // Snap to whole texels so shadows do not crawl as the camera moves.
    const float texel = (box.max.x - box.min.x) / static_cast<float>(size);
    const float texelY = (box.max.y - box.min.y) / static_cast<float>(size);
    if (texel > 0 && texelY > 0) {
        box.min.x = std::floor(box.min.x / texel) * texel;
        box.max.x = box.min.x + texel * static_cast<float>(size);
        box.min.y = std::floor(box.min.y / texelY) * texelY;
        box.max.y = box.min.y + texelY * static_cast<float>(size);
    }
    lightViewProj = Matrix4::Orthographic(box.min.x, box.max.x, box.min.y, box.max.y, box.min.z, box.max.z) *
                    Matrix4::View(Vector3::zero(), lq);

    // The map's bilinear compare reaches a texel and a half past a shadow's edge.
    reach_.Begin(inv, box, 1.5f * std::max(texel, texelY));
    // What is seen of the surfaces that take shadows: the view between their heights, and
    // whole whatever reaches past those.
    viewPoints_.clear();
    ViewBetween(cam, kReceiversLow, kReceiversHigh, viewPoints_);
    for (int i : visible_) {
        const auto& it = list_.items[static_cast<std::size_t>(i)];
        if (!it.renderer->receiveShadows || it.material->selfIlluminated) continue;
        const Bounds& b = it.bounds;
        if (b.min.y >= kReceiversLow && b.max.y <= kReceiversHigh) continue;
        for (int k = 0; k < 8; ++k)
            viewPoints_.push_back({(k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y, (k & 4) ? b.max.z : b.min.z});
    }
    reach_.SetView(viewPoints_);
    list_.Cull(Frustum::FromViewProjection(lightViewProj), cam.cullingMask, casters_);
    std::erase_if(casters_, [&](int i) {
        const auto& it = list_.items[static_cast<std::size_t>(i)];
        return !it.renderer->castShadows || !it.material->castShadows || it.material->transparent() ||
               (onlyWhereReached_ && !reach_.CanReachView(it.mesh->bounds(), it.model));
    });
    stats_.shadowCasters += static_cast<int>(casters_.size());
    stats_.shadowMapSize = size;
    for (int i : casters_) {
        const auto& it = list_.items[static_cast<std::size_t>(i)];
        reach_.AddCaster(it.mesh->bounds(), it.model);
    }

    shadowMap_.BeginPass(size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_.Use();
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, lightViewProj.m);
    DrawBatches(casters_, nullptr, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowMap_.EndPass();
    return true;
}

void GlRenderer::DrawInstances(const GlResources::GpuMesh& g, std::size_t first, int count, std::uint32_t firstIndex,
                               std::uint32_t indexCount) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                              reinterpret_cast<void*>(first * 16 * sizeof(float) + i * 4 * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<std::uintptr_t>(firstIndex) * sizeof(std::uint32_t)), count);
    ++stats_.drawCalls;
}

bool GlRenderer::Shadowed(const RenderList::Item& item, const Bounds& bounds, bool shadowsOn) const {
    if (!shadowsOn || !item.renderer->receiveShadows || item.material->selfIlluminated) return false;
    return !onlyWhereReached_ || reach_.Reaches(bounds);
}

void GlRenderer::SetMaterial(const Material& m, bool shadowed) {
    const bool textured = m.mainTexture != nullptr;
    const int form = (textured ? 1 : 0) | (shadowed ? 2 : 0);
    const LitUniforms& u = lu_[form];
    lit_[form].Use();
    glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform4f(u.uvST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
    glUniform1i(u.unlit, m.selfIlluminated ? 1 : 0);
    if (textured) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, resources_.TextureFor(m.mainTexture));
    }
}

void GlRenderer::DrawWide(const RenderList::Item& item, const GlResources::GpuMesh& g, std::size_t instance, bool shadowsOn) {
    const bool receives = Shadowed(item, item.bounds, shadowsOn);
    // The parts in view as one range of the index list: what lies between costs vertices only.
    std::uint32_t from = ~0u, to = 0;
    rects_.Clear();
    auto piece = [&](std::uint32_t first, std::uint32_t count, const Bounds& world, const MeshPart* part) {
        if (!viewFrustum_.Intersects(world)) return;
        from = std::min(from, first);
        to = std::max(to, first + count);
        if (!receives || !onlyWhereReached_) return;
        planes_.clear();
        if (part)
            for (const auto& tri : part->planes)
                planes_.push_back({item.model.MultiplyPoint3x4(tri[0]), item.model.MultiplyPoint3x4(tri[1]),
                                   item.model.MultiplyPoint3x4(tri[2])});
        rects_.Add(reach_, world, planes_.data(), planes_.size());
    };
    for (const MeshPart& p : g.parts) piece(p.firstIndex, p.indexCount, p.bounds.Transformed(item.model), &p);
    if (g.parts.empty() && !(receives && onlyWhereReached_)) {
        // Whole or not at all; columns only serve to find rectangles.
        piece(0, static_cast<std::uint32_t>(g.indexCount), item.bounds, nullptr);
    } else if (g.parts.empty()) {
        // A small mesh scaled up (a lawn): its box in columns of about a part's size, so that a
        // flat one does not throw every shadow's whole depth across the picture.
        const Bounds& b = item.bounds;
        const float across = std::max(b.max.x - b.min.x, b.max.z - b.min.z);
        const float cell = std::max(GlResources::kPartCell, across / 64.0f);
        for (float x = b.min.x; x < b.max.x; x += cell)
            for (float z = b.min.z; z < b.max.z; z += cell) {
                Bounds column;
                column.min = {x, b.min.y, z};
                column.max = {std::min(x + cell, b.max.x), b.max.y, std::min(z + cell, b.max.z)};
                piece(0, static_cast<std::uint32_t>(g.indexCount), column, nullptr);
            }
    }
    if (from >= to) return;
    if (!onlyWhereReached_) {
        SetMaterial(*item.material, receives);
        DrawInstances(g, instance, 1, from, to - from);
        return;
    }
    SetMaterial(*item.material, false);
    DrawInstances(g, instance, 1, from, to - from);
    if (!rects_.rects().empty()) {
        // Drawn again inside the rectangles with the map once everything plain is drawn.
        late_.push_back({&item, &g, instance, from, to - from, lateRects_.size(), rects_.rects().size()});
        lateRects_.insert(lateRects_.end(), rects_.rects().begin(), rects_.rects().end());
        stats_.shadowRectPixels += rects_.area();
    }
}

void GlRenderer::SetCameraUniforms(const Matrix4& viewProj, const Matrix4& lightViewProj) {
    const Color& amb = settings().ambientLight;
    Vector3 toLight{0, 1, 0};
    Color lightColor{0, 0, 0, 1};
    float strength = 0.0f;
    if (Light* l = list_.light) {
        toLight = -l->transform().forward().normalized();
        lightColor = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
        strength = std::clamp(l->shadowStrength, 0.0f, 1.0f);
    }
    for (int form = 0; form < 4; ++form) {
        const LitUniforms& u = lu_[form];
        lit_[form].Use();
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.m);
        glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, lightViewProj.m);
        glUniform3f(u.ambient, amb.r, amb.g, amb.b);
        glUniform3f(u.toLight, toLight.x, toLight.y, toLight.z);
        glUniform3f(u.lightColor, lightColor.r, lightColor.g, lightColor.b);
        glUniform1f(u.shadowStrength, strength);
    }
}

// Items of the same mesh and material (and shader form) go out as one instanced draw. With
// a camera, the batches go nearest first and so do the items in each: what lies behind fails
// the depth test before it is shaded.
void GlRenderer::DrawBatches(const std::vector<int>& order, const Camera* cam, bool shadowsOn) {
    const bool depthOnly = cam == nullptr;
    const auto& items = list_.items;
    itemDepth_.assign(items.size(), 0.0f);
    itemShadowed_.assign(items.size(), 0);
    itemWide_.assign(items.size(), 0);
    if (cam)
        for (int i : order) {
            const auto& it = items[static_cast<std::size_t>(i)];
            const auto n = static_cast<std::size_t>(i);
            itemDepth_[n] = Forward(*cam, it.bounds.center());
            // A wide surface picks its form rectangle by rectangle when it is drawn.
            const float across = std::max(it.bounds.max.x - it.bounds.min.x, it.bounds.max.z - it.bounds.min.z);
            itemWide_[n] = across > 2.0f * GlResources::kPartCell || !resources_.MeshFor(it.renderer->mesh).parts.empty();
            if (!itemWide_[n]) itemShadowed_[n] = Shadowed(it, it.bounds, shadowsOn);
        }
    auto key = [&](int i) {
        const auto& it = items[static_cast<std::size_t>(i)];
        const auto n = static_cast<std::size_t>(i);
        return std::make_tuple(depthOnly ? nullptr : it.material, it.mesh, itemShadowed_[n], itemWide_[n]);
    };
    opaque_ = order;
    std::sort(opaque_.begin(), opaque_.end(), [&](int a, int b) {
        const auto ka = key(a), kb = key(b);
        if (ka != kb) return ka < kb;
        return itemDepth_[static_cast<std::size_t>(a)] < itemDepth_[static_cast<std::size_t>(b)];
    });
    batches_.clear();
    for (std::size_t start = 0; start < opaque_.size();) {
        std::size_t end = start + 1;
        while (end < opaque_.size() && key(opaque_[end]) == key(opaque_[start])) ++end;
        batches_.push_back({start, end});
        start = end;
    }
    auto nearest = [&](const std::pair<std::size_t, std::size_t>& b) { return itemDepth_[static_cast<std::size_t>(opaque_[b.first])]; };
    if (cam) std::stable_sort(batches_.begin(), batches_.end(), [&](const auto& a, const auto& b) { return nearest(a) < nearest(b); });
    instances_.clear();
    for (const auto& [start, end] : batches_)
        for (std::size_t k = start; k < end; ++k) PushMatrix(instances_, items[static_cast<std::size_t>(opaque_[k])].model);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data(), GL_STREAM_DRAW);
    // Everything that does not read the shadow map goes first: by the time the rest needs the
    // map, it is drawn.
    lateBatches_.clear();
    late_.clear();
    lateRects_.clear();
    std::size_t first = 0;
    for (std::size_t b = 0; b < batches_.size(); ++b) {
        const auto& [start, end] = batches_[b];
        const int i = opaque_[start];
        const auto& it = items[static_cast<std::size_t>(i)];
        const GlResources::GpuMesh& g = resources_.MeshFor(it.renderer->mesh);
        if (!depthOnly && itemWide_[static_cast<std::size_t>(i)]) {
            for (std::size_t k = start; k < end; ++k)
                DrawWide(items[static_cast<std::size_t>(opaque_[k])], g, first + (k - start), shadowsOn);
        } else if (!depthOnly && itemShadowed_[static_cast<std::size_t>(i)] && onlyWhereReached_) {
            lateBatches_.push_back({b, first});
        } else {
            if (!depthOnly) SetMaterial(*it.material, itemShadowed_[static_cast<std::size_t>(i)] != 0);
            DrawInstances(g, first, static_cast<int>(end - start), 0, static_cast<std::uint32_t>(g.indexCount));
        }
        first += end - start;
    }
    if (cam && shadowsOn) shadowMap_.HandOver();
    for (const auto& [b, at] : lateBatches_) {
        const auto& [start, end] = batches_[b];
        const auto& it = items[static_cast<std::size_t>(opaque_[start])];
        const GlResources::GpuMesh& g = resources_.MeshFor(it.renderer->mesh);
        SetMaterial(*it.material, true);
        DrawInstances(g, at, static_cast<int>(end - start), 0, static_cast<std::uint32_t>(g.indexCount));
    }
    if (late_.empty()) return;
    // Where the surface is nearest it holds its own depth exactly (both forms put their
    // vertices at the same depth); anything drawn in front of it fails.
    glDepthFunc(GL_EQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);
    for (const Late& l : late_) {
        SetMaterial(*l.item->material, true);
        for (std::size_t r = l.firstRect; r < l.firstRect + l.rectCount; ++r) {
            const PixelRect& px = lateRects_[r];
            glScissor(px.x0, px.y0, px.x1 - px.x0, px.y1 - px.y0);
            DrawInstances(*l.mesh, l.instance, 1, l.firstIndex, l.indexCount);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
}

std::size_t GlRenderer::BuildParticles(const Camera& cam, const RenderList::Emitter& e) {
    const ParticleSystem& ps = *e.system;
    const Vector3 right = cam.transform().right(), up = cam.transform().up();
    const bool local = ps.simulationSpace == ParticleSpace::Local;
    std::size_t n = 0;
    for (const Particle& p : ps.particles()) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float half = 0.5f * p.size * (1.0f + (ps.endSizeScale - 1.0f) * t);
        Color c = p.color;
        if (ps.fadeOut) c.a *= 1.0f - t;
        const Vector3 centre = local ? e.pose.MultiplyPoint3x4(p.position) : p.position;
        const Vector3 r = right * half, u = up * half;
        const Vector3 corners[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k : {0, 1, 2, 0, 2, 3})
            particleVerts_.insert(particleVerts_.end(), {corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1], c.r, c.g, c.b, c.a});
        ++n;
    }
    stats_.particles += static_cast<int>(n);
    return n * 6;
}

void GlRenderer::DrawCamera(Camera& cam, int width, int height, const UiDrawList::Cover& cover) {
    BlurEffect* blur = cam.gameObject().GetComponent<BlurEffect>();
    const bool blurring = blur && blur->active();
    if (blurring && blur_.Reusable(blur->blurSize, width, height, blur->downsample)) {
        blur_.Present(target_, cover);
        return;
    }
    const Matrix4 viewProj = cam.projectionMatrix() * cam.viewMatrix();
    viewFrustum_ = Frustum::FromViewProjection(viewProj);
    list_.Cull(viewFrustum_, cam.cullingMask, visible_);
    stats_.itemsDrawn += static_cast<int>(visible_.size());
    stats_.itemsCulled += static_cast<int>(list_.items.size() - visible_.size());
    // A camera that sees nothing lit that takes shadows (the UI) needs no shadow pass.
    const bool anyReceiver = std::any_of(visible_.begin(), visible_.end(), [&](int i) {
        const auto& it = list_.items[static_cast<std::size_t>(i)];
        return it.renderer->receiveShadows && !it.material->selfIlluminated;
    });
    Matrix4 lightVP;
    // Under a full blur the picture is drawn small: a map as much smaller keeps its texels
    // per pixel, and the blur leaves nothing of a finer edge.
    const int reduce = blurring && GlBlur::Full(blur->blurSize) ? std::clamp(blur->downsample, 1, 8) : 1;
    const bool shadowsOn = anyReceiver && ShadowPass(cam, lightVP, reduce);

    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glViewport(0, 0, width, height);
    std::pair<int, int> view{width, height};
    if (blurring) view = blur_.Begin(width, height, blur->downsample, blur->blurSize);
    rects_.Begin(viewProj, view.first, view.second);
    glDepthMask(GL_TRUE);
    if (cam.clearColor) {
        const Color& bg = cam.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    std::vector<int> opaque, transparent;
    for (int i : visible_) {
        const Material& m = *list_.items[static_cast<std::size_t>(i)].material;
        if (!m.shadowOnly) (m.transparent() ? transparent : opaque).push_back(i);
    }

    SetCameraUniforms(viewProj, lightVP);
    glActiveTexture(GL_TEXTURE0 + ShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawBatches(opaque, &cam, shadowsOn);
    // Hand the rasteriser the opaque pass's shadowed part to draw while the rest is queued.
    if (shadowsOn) glFlush();

    // Transparent surfaces and particles: by queue, then far to near.
    struct Entry {
        int queue;
        float distance;
        int item;     // index into items, or -1
        int emitter;  // index into emitters, or -1
    };
    std::vector<Entry> order;
    for (int i : transparent) {
        const auto& it = list_.items[static_cast<std::size_t>(i)];
        order.push_back({it.material->renderQueue, Forward(cam, it.bounds.center()), i, -1});
    }
    for (std::size_t e = 0; e < list_.emitters.size(); ++e) {
        const auto& em = list_.emitters[e];
        if (!(cam.cullingMask & (1u << (static_cast<unsigned>(em.layer) & 31u)))) continue;
        order.push_back({em.system->renderQueue, Forward(cam, em.pose.MultiplyPoint3x4(Vector3::zero())), -1, static_cast<int>(e)});
    }
    if (order.empty()) {
        if (blurring) blur_.Finish(blur->blurSize, target_, cover);
        return;
    }
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
    });
    instances_.clear();
    particleVerts_.clear();
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // per entry: first instance or vertex, count
    for (const Entry& e : order) {
        if (e.item >= 0) {
            ranges.push_back({instances_.size() / 16, 1});
            PushMatrix(instances_, list_.items[static_cast<std::size_t>(e.item)].model);
        } else {
            const std::size_t first = particleVerts_.size() / 9;
            ranges.push_back({first, BuildParticles(cam, list_.emitters[static_cast<std::size_t>(e.emitter)])});
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVerts_.size() * sizeof(float)), particleVerts_.data(), GL_STREAM_DRAW);

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Entry& e = order[k];
        if (e.item >= 0) {
            const auto& it = list_.items[static_cast<std::size_t>(e.item)];
            glEnable(GL_CULL_FACE);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            const GlResources::GpuMesh& g = resources_.MeshFor(it.renderer->mesh);
            SetMaterial(*it.material, Shadowed(it, it.bounds, shadowsOn));
            DrawInstances(g, ranges[k].first, 1, 0, static_cast<std::uint32_t>(g.indexCount));
        } else if (ranges[k].second > 0) {
            const ParticleSystem& ps = *list_.emitters[static_cast<std::size_t>(e.emitter)].system;
            particle_.Use();
            glUniformMatrix4fv(particleViewProj_, 1, GL_FALSE, viewProj.m);
            glUniform1i(particleTex_, 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, ps.texture ? resources_.TextureFor(ps.texture) : resources_.softDisc());
            glDisable(GL_CULL_FACE);
            if (ps.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glBindVertexArray(particleVao_);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(ranges[k].first), static_cast<GLsizei>(ranges[k].second));
            ++stats_.drawCalls;
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (blurring) blur_.Finish(blur->blurSize, target_, cover);
}

}  // namespace brim
