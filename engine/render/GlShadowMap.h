#pragma once
#include <string>

#include "engine/render/GlProgram.h"

struct __GLsync;  // GL ES's fence, as <GLES3/gl3.h> declares it

namespace brim {

// What the shadow pass draws into: a depth texture the lit shader compares against. On Mesa's
// software rasteriser it is also handed over once drawn, so that the draws sampling it need not
// finish all the work queued first (see HandOver).
class GlShadowMap {
public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // A map of 1 x 1 texel: the lit shader always has one bound, even before shadows are drawn.
    bool Init(std::string* error);
    unsigned texture() const { return tex_; }
    // The map's framebuffer bound and its viewport set for a pass size x size texels across.
    void BeginPass(int size);
    void EndPass();
    // Before the first draw that samples the map this frame, once the work that does not is queued.
    void HandOver();
    void SetHandOver(bool on) { handOver_ = on; }

private:
    void Allocate(int size);

    unsigned fbo_ = 0, tex_ = 0;
    int size_ = 0;
    GlProgram touch_;  // draws nothing: a pass's first draw
    ::__GLsync* drawn_ = nullptr;  // the fence after this frame's pass
    bool handOver_ = false;
};

}  // namespace brim
