#include "engine/physics/VehicleRig.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace brim {

namespace {
using nlohmann::json;

Vector3 Vec(const json& j, const Vector3& fallback) {
    if (!j.is_array() || j.size() != 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

WheelFrictionCurve Curve(const json& j, WheelFrictionCurve c) {
    if (!j.is_object()) return c;
    c.extremumSlip = j.value("extremumSlip", c.extremumSlip);
    c.extremumValue = j.value("extremumValue", c.extremumValue);
    c.asymptoteSlip = j.value("asymptoteSlip", c.asymptoteSlip);
    c.asymptoteValue = j.value("asymptoteValue", c.asymptoteValue);
    c.stiffness = j.value("stiffness", c.stiffness);
    return c;
}
}  // namespace

std::optional<VehicleRig> VehicleRig::Parse(std::string_view text) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("mass") || !j.contains("parts") || !j.contains("axles"))
        return std::nullopt;
    try {
        VehicleRig rig;
        rig.name = j.value("name", rig.name);
        rig.mass = j.at("mass").get<float>();
        rig.drag = j.value("drag", rig.drag);
        rig.angularDrag = j.value("angularDrag", rig.angularDrag);
        rig.centerOfMass = Vec(j.value("centerOfMass", json()), rig.centerOfMass);
        rig.motorTorque = j.value("motorTorque", rig.motorTorque);
        rig.brakeTorque = j.value("brakeTorque", rig.brakeTorque);
        for (const json& p : j.at("parts")) {
            Part part;
            part.center = Vec(p.value("center", json()), part.center);
            part.size = Vec(p.value("size", json()), part.size);
            part.tag = p.value("tag", part.tag);
            rig.parts.push_back(part);
        }
        for (const json& a : j.at("axles")) {
            Axle axle;
            axle.z = a.value("z", axle.z);
            axle.y = a.value("y", axle.y);
            axle.halfTrack = a.value("halfTrack", axle.halfTrack);
            axle.motor = a.value("motor", axle.motor);
            axle.steering = a.value("steering", axle.steering);
            rig.axles.push_back(axle);
        }
        if (rig.parts.empty() || rig.axles.empty()) return std::nullopt;
        const json w = j.value("wheel", json::object());
        Wheel& wc = rig.wheel;
        wc.radius = w.value("radius", wc.radius);
        wc.mass = w.value("mass", wc.mass);
        wc.suspensionDistance = w.value("suspensionDistance", wc.suspensionDistance);
        wc.forceAppPointDistance = w.value("forceAppPointDistance", wc.forceAppPointDistance);
        wc.wheelDampingRate = w.value("wheelDampingRate", wc.wheelDampingRate);
        wc.spring.spring = w.value("spring", wc.spring.spring);
        wc.spring.damper = w.value("damper", wc.spring.damper);
        wc.spring.targetPosition = w.value("targetPosition", wc.spring.targetPosition);
        wc.forwardFriction = Curve(w.value("forwardFriction", json()), wc.forwardFriction);
        wc.sidewaysFriction = Curve(w.value("sidewaysFriction", json()), wc.sidewaysFriction);
        return rig;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

std::optional<VehicleRig> VehicleRig::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str());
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
        part.transform().SetLocalPosition(parts[i].center);
        part.AddComponent<BoxCollider>().size = parts[i].size;
    }
    for (std::size_t i = 0; i < axles.size(); ++i) {
        for (int side : {-1, 1}) {
            GameObject& w = scene.CreateObject("Axle" + std::to_string(i) + (side < 0 ? "Left" : "Right"), &root);
            w.transform().SetLocalPosition({side * axles[i].halfTrack, axles[i].y, axles[i].z});
            wheel.ApplyTo(w.AddComponent<WheelCollider>());
        }
    }
    auto& rb = root.AddComponent<Rigidbody>();
    rb.mass = mass;
    rb.drag = drag;
    rb.angularDrag = angularDrag;
    rb.SetCenterOfMass(centerOfMass);
    return root;
}

}  // namespace brim
