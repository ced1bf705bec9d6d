/*
 * Reads a car description from JSON and builds its object tree in a scene. Parse and Load both go
 * through Read and turn a ContentError into an empty result, while direct callers of Read get the
 * error itself. Build can run repeatedly on one rig, as it changes nothing in it. It does not use
 * the torques or the axles' motor and steering flags; those stay in the rig for whoever drives the
 * car.
 */
#include "engine/physics/VehicleRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonIn.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace brim {

namespace {
// The curve passed in supplies the fallback for each field, so JSON that gives only a stiffness
// keeps the other four values. This lets forward and sideways friction have different defaults.
WheelFrictionCurve Curve(const JsonIn& w, const char* key, WheelFrictionCurve c) {
    const JsonIn j = w.Object(key);
    c.extremumSlip = j.Real("extremumSlip", c.extremumSlip, 0, 1000);
    c.extremumValue = j.Real("extremumValue", c.extremumValue, 0, 1000);
    c.asymptoteSlip = j.Real("asymptoteSlip", c.asymptoteSlip, 0, 1000);
    c.asymptoteValue = j.Real("asymptoteValue", c.asymptoteValue, 0, 1000);
    c.stiffness = j.Real("stiffness", c.stiffness, 0, 1000);
    return c;
}
}  // namespace

VehicleRig VehicleRig::Read(const JsonIn& j) {
    VehicleRig rig;
    rig.name = j.String("name", rig.name);
    // Mass has no fallback, unlike the values around it, and the lower bound of 0.1 keeps it above
    // zero.
    rig.mass = j.At("mass").AsReal(0.1f, 1e6f);
    rig.drag = j.Real("drag", rig.drag, 0, 1000);
    rig.angularDrag = j.Real("angularDrag", rig.angularDrag, 0, 1000);
    rig.centerOfMass = j.Vec3("centerOfMass", rig.centerOfMass);
    rig.motorTorque = j.Real("motorTorque", rig.motorTorque, 0, 1e7f);
    rig.brakeTorque = j.Real("brakeTorque", rig.brakeTorque, 0, 1e7f);
    for (const JsonIn& p : j.At("parts").Elements(64)) {
        Part part;
        part.center = p.Vec3("center", part.center);
        part.size = p.Vec3("size", part.size);
        part.tag = p.String("tag", part.tag);
        rig.parts.push_back(part);
    }
    for (const JsonIn& a : j.At("axles").Elements(8)) {
        Axle axle;
        axle.z = a.Real("z", axle.z);
        axle.y = a.Real("y", axle.y);
        // Not negative, because Build takes the side from the sign: a negative value would put the
        // wheel named Left on the right.
        axle.halfTrack = a.Real("halfTrack", axle.halfTrack, 0, 100);
        axle.motor = a.Bool("motor", axle.motor);
        axle.steering = a.Bool("steering", axle.steering);
        rig.axles.push_back(axle);
    }
    // An empty array passes through the loops above without complaint, so it is refused here.
    if (rig.parts.empty()) j.At("parts").Fail("a car needs at least one body part");
    if (rig.axles.empty()) j.At("axles").Fail("a car needs at least one axle");
    const JsonIn w = j.Object("wheel");
    Wheel& wc = rig.wheel;
    wc.radius = w.Real("radius", wc.radius, 0.01f, 100);
    wc.mass = w.Real("mass", wc.mass, 0.01f, 1e5f);
    wc.suspensionDistance = w.Real("suspensionDistance", wc.suspensionDistance, 0, 100);
    wc.forceAppPointDistance = w.Real("forceAppPointDistance", wc.forceAppPointDistance, -100, 100);
    wc.wheelDampingRate = w.Real("wheelDampingRate", wc.wheelDampingRate, 0, 1e5f);
    // The spring's three values sit directly in the wheel object, not in an object of their own as
    // the friction curves do.
    wc.spring.spring = w.Real("spring", wc.spring.spring, 0, 1e9f);
    wc.spring.damper = w.Real("damper", wc.spring.damper, 0, 1e9f);
    wc.spring.targetPosition = w.Real("targetPosition", wc.spring.targetPosition, 0, 1);
    wc.forwardFriction = Curve(w, "forwardFriction", wc.forwardFriction);
    wc.sidewaysFriction = Curve(w, "sidewaysFriction", wc.sidewaysFriction);
    return rig;
}

std::optional<VehicleRig> VehicleRig::Parse(std::string_view text) {
    try {
        const nlohmann::json doc = JsonIn::Parse(text, "rig");
        return Read(JsonIn(doc, "rig"));
    } catch (const ContentError&) {
        // The reason is lost here; call Read to learn what was wrong.
        return std::nullopt;
    }
}

std::optional<VehicleRig> VehicleRig::Load(const std::string& path) {
    try {
        const nlohmann::json doc = JsonIn::ReadFile(path);
        return Read(JsonIn(doc, path));
    } catch (const ContentError&) {
        return std::nullopt;
    }
}

void VehicleRig::Wheel::ApplyTo(WheelCollider& w) const {
    w.radius = radius;
    w.mass = mass;
    w.suspensionDistance = suspensionDistance;
    w.forceAppPointDistance = forceAppPointDistance;
    w.wheelDampingRate = wheelDampingRate;
    w.suspensionSpring = spring;
    w.forwardFriction = forwardFriction;
    w.sidewaysFriction = sidewaysFriction;
}

GameObject& VehicleRig::Build(Scene& scene, const Vector3& position, const Quaternion& rotation) const {
    GameObject& root = scene.CreateObject(name);
    root.transform().SetPositionAndRotation(position, rotation);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        GameObject& part = scene.CreateObject("Part" + std::to_string(i), &root);
        part.SetTag(parts[i].tag);
        // Relative to the root, so parts and wheels follow the position and rotation given to it.
        part.transform().SetLocalPosition(parts[i].center);
        part.AddComponent<BoxCollider>().size = parts[i].size;
    }
    for (std::size_t i = 0; i < axles.size(); ++i) {
        for (int side : {-1, 1}) {
            GameObject& w = scene.CreateObject("Axle" + std::to_string(i) + (side < 0 ? "Left" : "Right"), &root);
            // With halfTrack 0.8 the left wheel stands at x = -0.8 and the right one at 0.8, so
            // the wheels are 1.6 apart.
            w.transform().SetLocalPosition({side * axles[i].halfTrack, axles[i].y, axles[i].z});
            wheel.ApplyTo(w.AddComponent<WheelCollider>());
        }
    }
    // The box parts become this body's shape, since they are children without a Rigidbody of their
    // own.
    auto& rb = root.AddComponent<Rigidbody>();
    rb.mass = mass;
    rb.drag = drag;
    rb.angularDrag = angularDrag;
    // Set even when the JSON names no centre, so the rig's default applies and not the centre
    // worked out from the colliders.
    rb.SetCenterOfMass(centerOfMass);
    return root;
}

}  // namespace brim
