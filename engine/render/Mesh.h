#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace brim {

// Triangles in our world's convention: clockwise seen from the side they face.
// Shared between renderers through shared_ptr; call Changed() after editing the arrays.
class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> indices;

    // From data: normals are worked out when `normals` is empty, uv default to 0.
    static std::shared_ptr<Mesh> FromData(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices,
                                          std::vector<Vector3> normals = {}, std::vector<Vector2> uv = {});
    // Centred on the origin.
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::one());
    // Axis along y, from -height/2 to height/2.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // Base at -height/2, tip at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // In the xz plane facing up, uv 0..1 across it.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);

    void RecalculateNormals();
    void RecalculateBounds();
    // Bumps the version so renderers upload the arrays again; also redoes the bounds.
    void Changed();

    const Bounds& bounds() const { return bounds_; }
    std::uint64_t version() const { return version_; }

    // Appends a triangle turned so that it faces `outward`.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outward);
    std::uint32_t AddVertex(const Vector3& p, const Vector3& n, const Vector2& t);

private:
    void Finish();
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace brim
