#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshParts.h"

namespace brim {

class Mesh;
class Texture;

// GPU copies of meshes and textures, made on first use and refreshed when their version
// changes. Entries whose source is gone are freed now and then.
class GlResources {
public:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        // A wide mesh's parts (see SplitIntoParts); empty for the rest.
        std::vector<MeshPart> parts;
    };
    // Meshes much wider than this are cut into parts of this size.
    static constexpr float kPartCell = 25.0f;

    GlResources();
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    const GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh);
    // White when `texture` is null.
    unsigned TextureFor(const std::shared_ptr<Texture>& texture);
    unsigned softDisc() { return TextureFor(softDisc_); }
    // Frees the copies of sources that no longer exist.
    void Sweep();

private:
    struct MeshEntry {
        std::weak_ptr<Mesh> source;
        std::uint64_t version = 0;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> source;
        std::uint64_t version = 0;
        unsigned id = 0;
    };
    static void Upload(const Mesh& m, GpuMesh& g);
    static void Upload(const Texture& t, unsigned id);
    static void Free(GpuMesh& g);

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::shared_ptr<Texture> white_, softDisc_;
};

}  // namespace brim
