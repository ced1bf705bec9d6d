/*
 * Builds the victory helicopter from simple meshes and hands it to the manager and the reset
 * system. The root object holds the Helicopter component, a child holds the visible model, and
 * another child holds the follow points. Piece makes each static part, and Rotor builds on it to
 * add a spinning hub with blades. The finished object is left inactive.
 */
#include "game/scene/HelicopterAssembly.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/GameItemEffect.h"
#include "game/match/GameManager.h"
#include "game/match/GameResetSystem.h"
#include "game/scene/VehicleAssembly.h"
#include "game/spawning/Helicopter.h"

namespace brim {

namespace {

const Color kHull{0.22f, 0.3f, 0.2f, 1};
const Color kDark{0.12f, 0.12f, 0.13f, 1};
const Color kGlass{0.55f, 0.75f, 0.85f, 1};

// Position, scale and rotation are local to the parent, so parts move with the model. A part gets
// a renderer and nothing else.
GameObject& Piece(Scene& scene, GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh, const Color& color,
                  Vector3 at, Vector3 scale = Vector3::one(), Vector3 euler = {}) {
    GameObject& obj = scene.CreateObject(name, &parent);
    obj.transform().SetLocalPosition(at);
    obj.transform().SetLocalScale(scale);
    obj.transform().SetLocalEulerAngles(euler);
    obj.AddComponent<MeshRenderer>(std::move(mesh), Material::Lit(color));
    return obj;
}

// A hub whose blades spin about its own `axis` at `degreesPerSecond`.
GameObject& Rotor(Scene& scene, GameObject& parent, const char* name, Vector3 at, Vector3 axis, float degreesPerSecond,
                  float bladeLength, int blades) {
    GameObject& hub = Piece(scene, parent, name, Mesh::Cylinder(0.25f, 0.3f, 10), kDark, at);
    // Only the hub spins; the blades are its children and turn with it.
    auto& spin = hub.AddComponent<GameItemEffect>();
    spin.rotation = axis;
    spin.rotateSpeed = degreesPerSecond;
    // Each blade is one box centred on the hub and reaches out on both sides, so half a turn is
    // shared out among them. Two blades stand at 0 and 90 degrees and look like a four-armed
    // cross.
    for (int i = 0; i < blades; ++i) {
        GameObject& arm = scene.CreateObject("Blade", &hub);
        // Blades lie in the hub's plane: about y for the main rotor, about x for the tail.
        arm.transform().SetLocalEulerAngles(axis.y != 0 ? Vector3{0, 180.0f * i / blades, 0}
                                                        : Vector3{180.0f * i / blades, 0, 0});
        // Only axis.y is tested, so any axis without a y part is laid out as a tail rotor about x.
        // The long side is x for the main rotor and y for the tail, at right angles to the axis in
        // both cases. A main blade length of 9 reaches 4.5 each way.
        const Vector3 size = axis.y != 0 ? Vector3{bladeLength, 0.06f, 0.35f} : Vector3{0.06f, bladeLength, 0.2f};
        arm.AddComponent<MeshRenderer>(Mesh::Box(size), Material::Lit(kDark));
    }
    return hub;
}

}  // namespace

Helicopter& HelicopterAssembly::Build(Scene& scene, GameManager& manager) {
    GameObject& obj = scene.CreateObject("Helicopter");
    auto& heli = obj.AddComponent<Helicopter>();
    heli.flyHeight = 12.0f;
    heli.heightScale = 1.5f;
    heli.xScale = 0.5f;
    heli.rotorSound = AudioClip::Load(VehicleAssembly::DefaultAssetsRoot() + "/sounds/HelicopterRotor.wav");

    // Kept apart from the root, so the model can be moved or tilted without touching the follow
    // points.
    GameObject& body = scene.CreateObject("Model", &obj);
    heli.model = &body;
    Piece(scene, body, "Cabin", Mesh::Sphere(1.0f, 16, 12), kHull, {0, 0, 0.4f}, {1.6f, 1.5f, 2.4f});
    Piece(scene, body, "Glass", Mesh::Sphere(1.0f, 14, 10), kGlass, {0, 0.25f, 1.7f}, {1.15f, 0.9f, 1.0f});
    // The nose points along +z and the tail along -z. The cylinder stands upright by default, so
    // 90 degrees about x lays it along the body.
    Piece(scene, body, "Boom", Mesh::Cylinder(0.3f, 5.0f, 10), kHull, {0, 0.3f, -3.2f}, Vector3::one(), {90, 0, 0});
    Piece(scene, body, "Fin", Mesh::Box({0.15f, 1.6f, 0.9f}), kHull, {0, 1.0f, -5.5f});
    Piece(scene, body, "Stabiliser", Mesh::Box({1.8f, 0.1f, 0.5f}), kHull, {0, 0.35f, -5.0f});
    // Each pass makes one skid and its two struts, with the sign of side mirroring them across the
    // body.
    for (float side : {-0.9f, 0.9f}) {
        Piece(scene, body, "Skid", Mesh::Box({0.12f, 0.12f, 3.4f}), kDark, {side, -1.55f, 0.4f});
        Piece(scene, body, "Strut", Mesh::Box({0.1f, 0.5f, 0.1f}), kDark, {side * 0.8f, -1.25f, 1.1f});
        Piece(scene, body, "Strut", Mesh::Box({0.1f, 0.5f, 0.1f}), kDark, {side * 0.8f, -1.25f, -0.3f});
    }
    Piece(scene, body, "Mast", Mesh::Cylinder(0.12f, 0.5f, 8), kDark, {0, 1.6f, 0.4f});
    Rotor(scene, body, "MainRotor", {0, 1.9f, 0.4f}, {0, 1, 0}, 900.0f, 9.0f, 2);
    Rotor(scene, body, "TailRotor", {0.25f, 1.0f, -5.6f}, {1, 0, 0}, 1600.0f, 1.6f, 2);

    // The scene's follow points: a root kept in the world and a point on it.
    GameObject& followRoot = scene.CreateObject("FollowPointRoot", &obj);
    heli.followPointRoot = &followRoot;
    heli.followPoint = &scene.CreateObject("FollowPoint", &followRoot);

    // The parts stay active themselves, so activating this one object shows the complete
    // helicopter.
    obj.SetActive(false);
    manager.helicopter = &heli;
    // The cast gives null when the manager has no reset system or one of another type, and the
    // helicopter is then not linked to resets. The reset system therefore has to be set before
    // this call.
    if (auto* reset = dynamic_cast<GameResetSystem*>(manager.gameResetSystem.get())) reset->helicopter = &heli;
    return heli;
}

}  // namespace brim
