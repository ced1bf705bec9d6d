/*
 * Draws a camera's picture off screen, blurs it and puts the result on a target. Begin binds a
 * buffer and returns the size to draw at, the caller draws, and Finish blurs and outputs. A full
 * blur is drawn straight into the small buffer, while a partial one is drawn at full size and
 * mixed with its blurred copy. The result of a full blur stays in the first small texture, so
 * Present can show it again while Reusable allows.
 */
#include "engine/render/GlBlur.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

namespace brim {

namespace {
// glUniform acts on the program in use, so call this after that program's Use().
void SetCover(int keepLoc, int addLoc, const UiDrawList::Cover& c) {
    glUniform1f(keepLoc, c.keep);
    glUniform4f(addLoc, c.add.r, c.add.g, c.add.b, c.add.a);
}

// The filters are set because GL's default minifying filter needs mipmaps, and there are none
// here. Clamping stops blur taps beyond an edge from fetching the opposite side.
GLuint ColorTexture(int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}
// Leaves the new framebuffer bound; Begin relies on that when it attaches the scene's depth
// buffer.
GLuint FboFor(GLuint tex) {
    GLuint f = 0;
    glGenFramebuffers(1, &f);
    glBindFramebuffer(GL_FRAMEBUFFER, f);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    return f;
}
}  // namespace

GlBlur::~GlBlur() {
    Release();
    // Kept out of Release because it does not depend on the size and must outlive a resize.
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlBlur::Init(std::string* error) {
    if (!blur_.Build(shaders::FullScreenVertex, shaders::BlurFragment, error)) return false;
    if (!composite_.Build(shaders::FullScreenVertex, shaders::CompositeFragment, error)) return false;
    if (!present_.Build(shaders::FullScreenVertex, shaders::PresentFragment, error)) return false;
    blurStep_ = blur_.Uniform("uStep");
    blurTex_ = blur_.Uniform("uTex");
    sharpLoc_ = composite_.Uniform("uSharp");
    blurredLoc_ = composite_.Uniform("uBlurred");
    mixLoc_ = composite_.Uniform("uMix");
    compositeKeep_ = composite_.Uniform("uKeep");
    compositeAdd_ = composite_.Uniform("uAdd");
    presentTex_ = present_.Uniform("uTex");
    presentKeep_ = present_.Uniform("uKeep");
    presentAdd_ = present_.Uniform("uAdd");
    // No attributes are ever attached to it: the passes draw three vertices with no buffers, so
    // the vertex shader has to make the positions itself.
    glGenVertexArrays(1, &vao_);
    return true;
}

// Clearing the ids makes a second call harmless, and a zero size makes the next Begin rebuild. The
// cached picture is forgotten because its texture goes too.
void GlBlur::Release() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneTex_) glDeleteTextures(1, &sceneTex_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (smallDepth_) glDeleteRenderbuffers(1, &smallDepth_);
    smallDepth_ = 0;
    cached_ = false;
    for (int i = 0; i < 2; ++i) {
        if (smallFbo_[i]) glDeleteFramebuffers(1, &smallFbo_[i]);
        if (smallTex_[i]) glDeleteTextures(1, &smallTex_[i]);
        smallFbo_[i] = smallTex_[i] = 0;
    }
    sceneFbo_ = sceneTex_ = sceneDepth_ = 0;
    w_ = h_ = 0;
}

std::pair<int, int> GlBlur::Begin(int width, int height, int downsample, float blurSize) {
    downsample = std::clamp(downsample, 1, 8);
    if (width != w_ || height != h_ || downsample != downsample_) {
        Release();
        w_ = width;
        h_ = height;
        downsample_ = downsample;
        // 1280 x 720 with downsample 4 gives 320 x 180. The floor of 1 matters for tiny windows: 3
        // / 4 would be a texture of width 0.
        sw_ = std::max(1, width / downsample);
        sh_ = std::max(1, height / downsample);
        sceneTex_ = ColorTexture(w_, h_);
        sceneFbo_ = FboFor(sceneTex_);
        glGenRenderbuffers(1, &sceneDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w_, h_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
        for (int i = 0; i < 2; ++i) {
            smallTex_[i] = ColorTexture(sw_, sh_);
            smallFbo_[i] = FboFor(smallTex_[i]);
        }
        // The reduced picture is drawn straight into the first small one.
        glGenRenderbuffers(1, &smallDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, smallDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sw_, sh_);
        // The loop left the second small framebuffer bound, so the first must be bound again to
        // receive the depth buffer.
        glBindFramebuffer(GL_FRAMEBUFFER, smallFbo_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, smallDepth_);
    }
    // Finish reads this choice to know where the picture is, so each Finish needs its own Begin
    // with the same blurSize.
    reduced_ = Full(blurSize);
    glBindFramebuffer(GL_FRAMEBUFFER, reduced_ ? smallFbo_[0] : sceneFbo_);
    const std::pair<int, int> size = reduced_ ? std::pair{sw_, sh_} : std::pair{w_, h_};
    glViewport(0, 0, size.first, size.second);
    return size;
}

// A kept picture serves only the same dimensions and nearly the same blur: one made at 1.5 serves
// 1.54 but not 1.56. Sizes are compared after the same clamp as in Begin.
bool GlBlur::Reusable(float blurSize, int width, int height, int downsample) const {
    return cached_ && Full(blurSize) && std::fabs(blurSize - cachedSize_) < 0.05f && cachedAge_ < kReuseFrames &&
           width == w_ && height == h_ && std::clamp(downsample, 1, 8) == downsample_;
}

void GlBlur::Present(unsigned target, const UiDrawList::Cover& cover) {
    // A draw rather than a blit: a software blit shades every pixel just the same.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    // The target is full size, so the linear filter enlarges the small picture here.
    glViewport(0, 0, w_, h_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    present_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, smallTex_[0]);
    glUniform1i(presentTex_, 0);
    SetCover(presentKeep_, presentAdd_, cover);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // glClear obeys the depth mask; left off, it would turn the next depth clear into nothing.
    glDepthMask(GL_TRUE);
    Stand();
}

// Expects the blur program in use and the vertex array bound. The source must not be the texture
// behind dstFbo, since reading a texture while drawing into it is undefined.
void GlBlur::Pass(unsigned srcTex, unsigned dstFbo, float dx, float dy) {
    glBindFramebuffer(GL_FRAMEBUFFER, dstFbo);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, srcTex);
    glUniform2f(blurStep_, dx, dy);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlBlur::Finish(float blurSize, unsigned target, const UiDrawList::Cover& cover) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);

    // When reduced, the caller has already drawn into the first small buffer.
    if (!reduced_) {
        // Shrink with the bilinear filter doing a first average.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, smallFbo_[0]);
        glBlitFramebuffer(0, 0, w_, h_, 0, 0, sw_, sh_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }

    glViewport(0, 0, sw_, sh_);
    blur_.Use();
    glUniform1i(blurTex_, 0);
    const float size = std::clamp(blurSize, 0.0f, 3.0f);
    // Past 1 the picture is fully blurred; more size spreads the taps and adds a round.
    const float spread = std::max(1.0f, size);
    const int rounds = size > 2.0f ? 2 : 1;
    for (int r = 0; r < rounds; ++r) {
        // The second round steps twice as far: size 2.5 takes steps of 2.5 and then 5 small
        // pixels, while size 0.5 does one round with steps of 1.
        const float s = spread * static_cast<float>(r + 1);
        // Across into the second texture, then down back into the first, so each round ends in
        // smallTex_[0], where Present and the composite look. Dividing by the size turns pixels
        // into texture coordinates.
        Pass(smallTex_[0], smallFbo_[1], s / static_cast<float>(sw_), 0.0f);
        Pass(smallTex_[1], smallFbo_[0], 0.0f, s / static_cast<float>(sh_));
    }

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // A partial blur also needs the sharp picture, so its small texture alone cannot be shown
    // again.
    cached_ = reduced_;
    if (reduced_) {
        // Fully blurred: nothing of the sharp picture shows.
        cachedSize_ = size;
        cachedAge_ = 0;
        ++picture_;
        Present(target, cover);
        return;
    }
    glBindVertexArray(vao_);
    glDepthMask(GL_FALSE);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w_, h_);
    composite_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTex_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, smallTex_[0]);
    glUniform1i(sharpLoc_, 0);
    glUniform1i(blurredLoc_, 1);
    // Up to 1 the size moves only this mix, and beyond it only the spread: 0.4 gives mix 0.4 with
    // spread 1, and 2.5 gives mix 1 with spread 2.5.
    glUniform1f(mixLoc_, std::min(size, 1.0f));
    SetCover(compositeKeep_, compositeAdd_, cover);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Later binds that do not choose a unit would otherwise land on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace brim
