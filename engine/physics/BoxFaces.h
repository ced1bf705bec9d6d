#pragma once
// Internal: the faces a box is clipped by against triangles, worked out once for each size.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

class btBoxShape;
class btConvexPolyhedron;

namespace brim::detail {

class BoxFaces {
public:
    BoxFaces();
    ~BoxFaces();
    BoxFaces(const BoxFaces&) = delete;
    BoxFaces& operator=(const BoxFaces&) = delete;

    // Gives `box` its faces: a copy of those of a box of the same size, or worked out now.
    // Bullet's hull and its containment search take about a million instructions a box,
    // which a car's body paid in the frame the car entered the match.
    void Give(btBoxShape& box);
    // Sizes worked out so far.
    std::size_t sizes() const { return bySize_.size(); }

private:
    // The bits of everything the faces are built from: the box's size, margin and scaling.
    using Key = std::array<std::uint32_t, 7>;
    std::map<Key, std::unique_ptr<btConvexPolyhedron>> bySize_;
};

}  // namespace brim::detail
