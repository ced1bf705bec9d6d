#include "engine/render/GlProgram.h"

#include <GLES3/gl3.h>

#include <vector>

namespace brim {

namespace {
GLuint Compile(GLenum stage, const char* src, std::string* error) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len) + 1);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        if (error) *error = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vs, const char* fs, std::string* error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        return false;
    }
    return true;
}

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
void GlProgram::Use() const { glUseProgram(id_); }

namespace shaders {

// Model matrices come per instance (locations 3..6), so a batch of equal boxes is one draw.
// Light is worked out per vertex: the island's surfaces are flat-shaded, so per pixel it
// would give the same picture for much more work on a software renderer. The fragment
// stage builds in one of four forms, with or without a texture and a shadow map.
const char* const LitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uUvST;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uUnlit;
out vec2 vUv;
out vec3 vAmbient;
out vec3 vDirect;
#ifdef SHADOWED
out vec3 vShadow;
#endif
// Every form puts a vertex at the same depth: a surface drawn in two forms meets itself.
invariant gl_Position;
void main() {
    mat4 model = mat4(aM0, aM1, aM2, aM3);
    vec4 wp = model * vec4(aPos, 1.0);
    mat3 m = mat3(model);
    // Inverse-transpose for rotation times scale, without an inverse per vertex.
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / s2));
    float ndl = max(dot(n, uToLight), 0.0);
    vAmbient = uUnlit != 0 ? vec3(1.0) : uAmbient;
    vDirect = uUnlit != 0 ? vec3(0.0) : uLightColor * ndl;
    vUv = aUv * uUvST.xy + uUvST.zw;
#ifdef SHADOWED
    // The light's projection is orthographic: no divide, and the bias slopes with the light.
    vec3 sc = (uLightViewProj * wp).xyz * 0.5 + 0.5;
    vShadow = vec3(sc.xy, sc.z - (0.0015 + 0.003 * (1.0 - ndl)));
#endif
    gl_Position = uViewProj * wp;
}
)";

const char* const LitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
in vec2 vUv;
in vec3 vAmbient;
in vec3 vDirect;
#ifdef SHADOWED
in vec3 vShadow;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 base = uColor * texture(uTex, vUv);
#else
    vec4 base = uColor;
#endif
    vec3 light = vAmbient + vDirect;
#ifdef SHADOWED
    // One compare with the map's bilinear filter: a 2 x 2 soft edge. Outside the map, lit.
    if (all(greaterThan(vShadow, vec3(0.0))) && all(lessThan(vShadow, vec3(1.0))))
        light = vAmbient + vDirect * mix(1.0, texture(uShadowMap, vShadow), uShadowStrength);
#endif
    fragColor = vec4(base.rgb * light, base.a);
}
)";

std::string LitSource(const char* body, bool textured, bool shadowed) {
    std::string out = "#version 300 es\n";
    if (textured) out += "#define TEXTURED 1\n";
    if (shadowed) out += "#define SHADOWED 1\n";
    return out + body;
}

const char* const DepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0); }
)";

const char* const DepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* const ParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const ParticleFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

// One triangle covering the screen, from the vertex id alone.
const char* const FullScreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Nine taps of a Gaussian along uStep.
const char* const BlurFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
uniform vec2 uStep;
in vec2 vUv;
out vec4 fragColor;
void main() {
    const float w0 = 0.2270270270, w1 = 0.1945945946, w2 = 0.1216216216, w3 = 0.0540540541, w4 = 0.0162162162;
    vec4 c = texture(uTex, vUv) * w0;
    c += (texture(uTex, vUv + uStep) + texture(uTex, vUv - uStep)) * w1;
    c += (texture(uTex, vUv + 2.0 * uStep) + texture(uTex, vUv - 2.0 * uStep)) * w2;
    c += (texture(uTex, vUv + 3.0 * uStep) + texture(uTex, vUv - 3.0 * uStep)) * w3;
    c += (texture(uTex, vUv + 4.0 * uStep) + texture(uTex, vUv - 4.0 * uStep)) * w4;
    fragColor = c;
}
)";

// The sharp and the blurred picture mixed, with a colour laid over them as the overlay's
// blending would (picture * uKeep + uAdd).
const char* const CompositeFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uSharp;
uniform sampler2D uBlurred;
uniform float uMix;
uniform float uKeep;
uniform vec4 uAdd;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = mix(texture(uSharp, vUv), texture(uBlurred, vUv), uMix) * uKeep + uAdd; }
)";

// One picture scaled to the target, with a colour laid over it likewise.
const char* const PresentFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
uniform float uKeep;
uniform vec4 uAdd;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * uKeep + uAdd; }
)";

// A UI quad's colour alone: on a software rasteriser the texture fetch is most of a flat quad's cost.
const char* const SolidFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace shaders

}  // namespace brim
