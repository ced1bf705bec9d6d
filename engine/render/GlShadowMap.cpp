#include "engine/render/GlShadowMap.h"

#include <GLES3/gl3.h>

#include <cstring>

namespace brim {

GlShadowMap::~GlShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (tex_) glDeleteTextures(1, &tex_);
    if (drawn_) glDeleteSync(drawn_);
}

bool GlShadowMap::Init(std::string* error) {
    if (!touch_.Build(shaders::FullScreenVertex, shaders::DepthFragment, error)) return false;
    const auto* rasteriser = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    handOver_ = rasteriser && std::strncmp(rasteriser, "llvmpipe", 8) == 0;
    glGenTextures(1, &tex_);
    glGenFramebuffers(1, &fbo_);
    Allocate(1);
    return true;
}

void GlShadowMap::Allocate(int size) {
    size_ = size;
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlShadowMap::BeginPass(int size) {
    if (size != size_) Allocate(size);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size, size);
}

void GlShadowMap::EndPass() {
    if (drawn_) glDeleteSync(drawn_);
    drawn_ = handOver_ ? glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0) : nullptr;
}

// Mesa's software rasteriser keeps a finished pass's framebuffer until the pass's slot in its
// pool is taken again, and until then the first draw that samples the map finishes all the work
// queued, the frame's plain part too: its threads then idle while the rest of the frame is
// queued. Waiting for the map's pass alone and starting a new pass once it is done gives the new
// pass that slot (the first free one), and nothing waits at the sampling draw.
void GlShadowMap::HandOver() {
    if (!drawn_) return;
    glFlush();
    glClientWaitSync(drawn_, 0, 1'000'000'000u);
    glDeleteSync(drawn_);
    drawn_ = nullptr;
    // The new pass's first draw changes nothing: one pixel, colour and depth masked. Culled or
    // depth-tested away, it would not start the pass.
    touch_.Use();
    glBindVertexArray(0);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

}  // namespace brim
