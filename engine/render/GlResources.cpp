/*
 * Turns meshes and textures into GL objects and hands out their handles. A lookup finds the cache
 * entry by the source's address, compares versions, and uploads only on a mismatch, refilling the
 * GL objects the entry already has. Entries hold weak pointers, so the cache keeps no source
 * alive; the sweep deletes the objects of expired ones. Uploads, sweeps and destruction need the
 * GL context current.
 */
#include "engine/render/GlResources.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace brim {

// The strong references held here keep both built-in textures from expiring, so a sweep leaves
// them alone.
GlResources::GlResources() : white_(Texture::Solid(255, 255, 255)), softDisc_(Texture::SoftDisc()) {}

GlResources::~GlResources() {
    for (auto& [k, e] : meshes_) Free(e.gpu);
    for (auto& [k, e] : textures_) glDeleteTextures(1, &e.id);
}

void GlResources::Free(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    // Zeroed handles make a later Upload generate new objects instead of using deleted names.
    g = GpuMesh{};
}

void GlResources::Upload(const Mesh& m, GpuMesh& g) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    std::vector<float> data;
    data.reserve(m.vertices.size() * 8);
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3 p = m.vertices[i];
        // Missing normals point up and missing UVs are zero, so every vertex fills its 8 floats
        // and the stride holds.
        const Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up();
        const Vector2 t = i < m.uv.size() ? m.uv[i] : Vector2{};
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    // The vertex array must be bound before the index buffer, because it records that binding
    // along with the attribute layout.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    std::vector<std::uint32_t> indices;
    g.parts = SplitIntoParts(m, kPartCell, indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Attributes 3 to 6 advance once per instance. Their pointers are not set here, so they must
    // be set before a draw reads them.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribDivisor(3 + i, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(m.indices.size());
}

// `mesh` must not be null. The reference survives later insertions into the map, but not a Sweep
// that erases its entry.
const GlResources::GpuMesh& GlResources::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    MeshEntry& e = meshes_[mesh.get()];
    // A different mesh may have been made at a freed one's address.
    if (e.source.lock() != mesh) e.version = 0;
    // Version 0 marks an entry as not uploaded, which relies on sources never reporting 0
    // themselves.
    if (e.version != mesh->version()) {
        Upload(*mesh, e.gpu);
        e.source = mesh;
        e.version = mesh->version();
    }
    return e.gpu;
}

void GlResources::Upload(const Texture& t, unsigned id) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t.smooth) {
        // The levels are made here, not by glGenerateMipmap: Mesa's software rasteriser draws
        // those as passes into the texture, and while such a finished pass waits in its pool
        // for its slot to be taken again, every draw that samples the texture first finishes
        // all the work queued.
        std::vector<std::uint8_t> level;
        int w = t.width, h = t.height;
        // The chain must reach 1x1, or the mipmap filter finds the texture incomplete. An 8x2
        // image gets 4x1, 2x1 and 1x1; HalveRgba takes the size before halving.
        for (GLint l = 1; w > 1 || h > 1; ++l) {
            level = HalveRgba(l == 1 ? t.pixels.data() : level.data(), w, h);
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // Without a mipmap filter, level 0 alone is enough.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
}

unsigned GlResources::TextureFor(const std::shared_ptr<Texture>& texture) {
    const std::shared_ptr<Texture>& t = texture ? texture : white_;
    TextureEntry& e = textures_[t.get()];
    if (e.source.lock() != t) e.version = 0;
    if (!e.id) glGenTextures(1, &e.id);
    if (e.version != t->version()) {
        // Upload leaves the texture bound to the active unit; a cache hit binds nothing, so
        // callers must bind the returned id themselves.
        Upload(*t, e.id);
        e.source = t;
        e.version = t->version();
    }
    return e.id;
}

void GlResources::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Free(it->second.gpu);
            // Erasing returns the next entry, so the loop advances only when it keeps one.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace brim
