/*
 * Draws a UI draw list over whatever framebuffer the caller has bound. Init builds a textured and
 * a solid program and records the vertex layout once in a vertex array; Draw then uploads the
 * whole list and walks its batches in order, switching program, scissor and texture as each batch
 * asks. Init must have succeeded before Draw, and both need the GL context current.
 */
#include "engine/render/GlUiPass.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include "engine/render/GlResources.h"
#include "engine/render/Matrix4.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace brim {


GlUiPass::~GlUiPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlUiPass::Init(std::string* error) {
    // The particles' shader fits as it is: coloured, textured, positions through one matrix.
    if (!program_.Build(shaders::ParticleVertex, shaders::ParticleFragment, error)) return false;
    viewProj_ = program_.Uniform("uViewProj");
    tex_ = program_.Uniform("uTex");
    if (!solid_.Build(shaders::ParticleVertex, shaders::SolidFragment, error)) return false;
    solidViewProj_ = solid_.Uniform("uViewProj");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this binding, so it has to be made while vao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(UiDrawList::Vertex);
    glEnableVertexAttribArray(0);  // two floats into the shader's vec3: z reads as 0
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiDrawList::Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiDrawList::Vertex, u)));
    glEnableVertexAttribArray(2);
    // Four bytes from r on, normalised: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiDrawList::Vertex, r)));
    glBindVertexArray(0);
    return true;
}

int GlUiPass::Draw(const UiDrawList& list, GlResources& resources, int width, int height) {
    // Returns before any GL state is touched; a virtual size of 0 would also divide by zero in the
    // projection.
    if (list.batches().empty() || list.virtualSize().x <= 0 || list.virtualSize().y <= 0) return 0;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends as usual; alpha keeps the picture opaque where it already was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // The origin is the centre of the virtual screen: 800 units across run from -400 to 400 and
    // fill the viewport whatever its pixel width.
    const Vector2 half = list.virtualSize() * 0.5f;
    const Matrix4 ortho = Matrix4::Orthographic(-half.x, half.x, -half.y, half.y, -1.0f, 1.0f);
    solid_.Use();
    glUniformMatrix4fv(solidViewProj_, 1, GL_FALSE, ortho.m);
    program_.Use();
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, ortho.m);
    glUniform1i(tex_, 0);
    // Must match the program bound last above, or the first batch would draw with the wrong one.
    bool solid = false;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiDrawList::Vertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);

    int calls = 0;
    for (const UiDrawList::Batch& b : list.batches()) {
        if (b.clip.enabled()) {
            glEnable(GL_SCISSOR_TEST);
            // Passed on unchanged, so the clip is in framebuffer pixels from the bottom-left, not
            // in virtual units.
            glScissor(b.clip.x, b.clip.y, b.clip.w, b.clip.h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (b.solid != solid) {
            solid = b.solid;
            (solid ? solid_ : program_).Use();
        }
        if (!solid) glBindTexture(GL_TEXTURE_2D, resources.TextureFor(b.keepAlive));
        // With a buffer bound the pointer is a byte offset: firstIndex 6 gives 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
        ++calls;
    }
    // Scissor and depth mask also limit glClear, so leaving them set would spoil the next frame's
    // clear. Depth test and culling stay off for the caller to turn on again.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

}  // namespace brim
