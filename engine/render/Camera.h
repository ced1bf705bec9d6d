#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Matrix4.h"

namespace brim {

class Scene;

// Looks along its object's forward. Screen points are pixels with the origin at the
// bottom-left and z the distance in front of the camera, in world units.
class Camera : public Behaviour<Camera> {
public:
    bool orthographic = true;
    float orthographicSize = 18.0f;  // half the view's height in world units
    float fieldOfView = 60.0f;       // vertical, degrees, when not orthographic
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool clearColor = true;  // false: keep what earlier cameras drew, clear only depth
    float depth = 0.0f;      // cameras draw from low to high
    unsigned cullingMask = ~0u;  // bit n draws objects on layer n

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // Viewport points run 0..1 across the screen.
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    // Drawable size of the renderer in the scene, else 1280 x 720.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

    Matrix4 viewMatrix() const;
    Matrix4 projectionMatrix() const;

    // The enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* Main(const Scene& scene);
};

}  // namespace brim
