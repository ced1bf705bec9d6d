#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Matrix4.h"

namespace brim {

// Where the frame's shadows can fall. Each caster's box, seen from the light, throws its
// shadow straight along the light: anything behind it within its outline may be darkened,
// anything else is lit. A surface none of them can reach draws without looking the shadow
// map up, for the same picture.
class ShadowReach {
public:
    // `toLight` turns the world into the light's space, where the light travels along +z;
    // `map` is the box the shadow map covers there (outside it everything is lit); `margin`
    // widens every outline by what the map's filter reaches.
    void Begin(const Quaternion& toLight, const Bounds& map, float margin);
    // Nothing casts: no surface is reached.
    void Clear();
    void AddCaster(const Bounds& world);
    // A caster by its mesh's own box and its model matrix: turned into the light's space in
    // one step, its outline is the box of its box, not of the world box around it.
    void AddCaster(const Bounds& local, const Matrix4& model);
    // What the view can show of surfaces that take shadows: world points whose hull holds
    // all of it. The map is looked up only there, so a caster whose outline misses that hull,
    // seen from the light, changes nothing and need not be drawn. Without a view, every
    // caster in the map counts.
    void SetView(const std::vector<Vector3>& world);
    // Whether a caster (its mesh's own box and model matrix) can throw a shadow into the view.
    bool CanReachView(const Bounds& local, const Matrix4& model) const;
    // Whether any caster's shadow can fall inside this world box.
    bool Reaches(const Bounds& world) const;
    // Per caster whose shadow can fall inside this world box, the part of the box that holds
    // every point of it that shadow can darken: the caster's outline carried along the light
    // down to the box's floor and up to its top, in world space. Tight for a flat box (a
    // stretch of ground) however low the light.
    // With `planes` (one world triangle per plane the surface lies in), each piece of the
    // outline is carried onto each plane exactly instead, for ground on a slope.
    void Regions(const Bounds& world, const std::array<Vector3, 3>* planes, std::size_t planeCount,
                 std::vector<Bounds>& out) const;

private:
    // Whether the receiver's box, in the light's space, lies where the map can shadow it.
    bool InMap(const Bounds& r) const;
    void AddLightBox(Bounds b);
    Matrix4 toLight_, fromLight_;
    Bounds map_;
    float margin_ = 0.0f;
    std::vector<Bounds> casters_;  // in the light's space, widened
    std::vector<std::array<float, 2>> view_;  // the view's hull in the light's x, y; anticlockwise
};

}  // namespace brim
