/*
 * Keeps one finished frame in a colour texture and copies it to a target on request. The intended
 * order is Holds, then on a miss Begin, the drawing and Keep, and Show for the copy. Begin clears
 * the kept flag, so Holds stays false until Keep vouches for the new content.
 */
#include "engine/render/GlStillFrame.h"

#include <GLES3/gl3.h>

namespace brim {

GlStillFrame::~GlStillFrame() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (tex_) glDeleteTextures(1, &tex_);
}

bool GlStillFrame::Holds(int width, int height, std::uint64_t background) const {
    return kept_ && width == w_ && height == h_ && background == background_;
}

unsigned GlStillFrame::Begin(int width, int height) {
    kept_ = false;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &tex_);
    }
    // Storage is made again only on a change of size; w_ and h_ start at 0, so the first real size
    // gets here too.
    if (width != w_ || height != h_) {
        w_ = width;
        h_ = height;
        glBindTexture(GL_TEXTURE_2D, tex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return fbo_;
}

void GlStillFrame::Keep(std::uint64_t background) {
    kept_ = true;
    background_ = background;
}

void GlStillFrame::Show(unsigned target) const {
    // A blit obeys the scissor, so one left on would crop the copy.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace brim
