/*
 * Converts points between world, viewport and screen, builds the camera's matrices and picks a
 * scene's main camera. Both directions of conversion pass through the camera's local space, scaled
 * by half the view's height and width, so they must change together. Pixel sizes come from the
 * scene's Renderer, with a fixed fallback while there is none or it reports no size. Main tries
 * the tag lookup first and walks the hierarchy only when that does not settle it.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace brim {

int Camera::pixelWidth() const {
    const Renderer* r = scene().Get<Renderer>();
    return r && r->screenWidth() > 0 ? r->screenWidth() : 1280;
}

int Camera::pixelHeight() const {
    const Renderer* r = scene().Get<Renderer>();
    return r && r->screenHeight() > 0 ? r->screenHeight() : 720;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = transform();
    // Only position and rotation are undone; the object's scale plays no part in the view.
    const Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    if (!orthographic) {
        const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // Keeps a point level with the camera from dividing by zero. Behind the camera d is
        // negative, so x and y come out mirrored; the returned z tells the two cases apart.
        const float d = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
        halfH = d * tanHalf;
        halfW = halfH * aspect();
    }
    // With orthographicSize 18, a point 9 units above the centre gives (9 / 18 + 1) / 2 = 0.75,
    // which is pixel 540 of 720.
    return {(local.x / halfW + 1.0f) * 0.5f, (local.y / halfH + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    // Pixels to -1..1: on a 1280 wide screen, x = 960 gives 0.5, halfway from the centre to the
    // right edge.
    const float nx = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    const float ny = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    float halfH = orthographicSize;
    // In perspective the view widens with distance, so z must be set: at z = 0 every pixel maps to
    // the camera's own position.
    if (!orthographic) halfH = screen.z * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const Vector3 local{nx * halfH * aspect(), ny * halfH, screen.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Matrix4 Camera::viewMatrix() const { return Matrix4::View(transform().position(), transform().rotation()); }

Matrix4 Camera::projectionMatrix() const {
    if (!orthographic) return Matrix4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    const float h = orthographicSize, w = orthographicSize * aspect();
    return Matrix4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
}

namespace {
// The camera a tagged object stands for: its last enabled one, as the walk below picks.
Camera* TaggedCamera(const GameObject& o) {
    Camera* found = nullptr;
    for (const auto& c : o.components())
        if (auto* cam = ComponentAs<Camera>(c.get()); cam && cam->IsAlive() && cam->enabled()) found = cam;
    return found;
}
}  // namespace

Camera* Camera::Main(const Scene& scene) {
    // One tagged camera is the usual case: the tag index finds it without walking the scene,
    // which wheels, markers and the HUD would otherwise do many times a frame.
    Camera* only = nullptr;
    // Exactly one settles it. None calls for the untagged fallback, and with several the walk
    // decides by hierarchy order.
    int taggedCameras = 0;
    for (const GameObject* o : scene.FindGameObjectsWithTag("MainCamera"))
        if (Camera* cam = TaggedCamera(*o)) {
            only = cam;
            ++taggedCameras;
        }
    if (taggedCameras == 1) return only;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
        // An inactive object hides its whole subtree. The tagged check stands here and not in the
        // component loop, so the last enabled camera on the tagged object wins, as in
        // TaggedCamera.
        if (tagged || !o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (auto* cam = ComponentAs<Camera>(c.get()); cam && cam->IsAlive() && cam->enabled()) {
                if (!first) first = cam;
                if (o.CompareTag("MainCamera")) tagged = cam;
            }
        for (const auto& child : o.children()) walk(*child);
    };
    for (const auto& root : scene.roots()) walk(*root);
    return tagged ? tagged : first;
}

}  // namespace brim
