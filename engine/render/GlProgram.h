#pragma once
#include <string>

namespace brim {

// One linked GLES 3 shader program with its uniforms looked up by name.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with `error` filled when a stage does not compile or the program does not link.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
    unsigned id() const { return id_; }
    int Uniform(const char* name) const;
    void Use() const;

private:
    unsigned id_ = 0;
};

// The renderer's shaders.
namespace shaders {
// Bodies without their version line: LitSource puts it and the form's switches in front.
extern const char* const LitVertex;
extern const char* const LitFragment;
std::string LitSource(const char* body, bool textured, bool shadowed);
extern const char* const DepthVertex;
extern const char* const DepthFragment;
extern const char* const ParticleVertex;
extern const char* const ParticleFragment;
extern const char* const FullScreenVertex;
extern const char* const BlurFragment;
extern const char* const CompositeFragment;
extern const char* const PresentFragment;
extern const char* const SolidFragment;
}  // namespace shaders

}  // namespace brim
