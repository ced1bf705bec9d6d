#pragma once
#include <string>

#include "engine/render/GlProgram.h"

namespace brim {

class GlResources;
class UiDrawList;

// Draws the 2D overlay over the finished 3D picture: an orthographic view of the UI's virtual
// screen, alpha blended, no depth, one call per batch with its clip as a scissor. Solid
// batches take a form of the shader without the texture fetch.
class GlUiPass {
public:
    GlUiPass() = default;
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    bool Init(std::string* error);
    // Returns the number of draw calls made.
    int Draw(const UiDrawList& list, GlResources& resources, int width, int height);

private:
    GlProgram program_, solid_;
    int viewProj_ = -1, tex_ = -1, solidViewProj_ = -1;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace brim
