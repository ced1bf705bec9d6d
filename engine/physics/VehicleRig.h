#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/WheelCollider.h"

namespace brim {

class JsonIn;

class GameObject;
class Scene;

// A wheeled body described by data (assets/cars/*.json): mass, centre of mass, box parts,
// axles and one wheel setting for all wheels. Build makes the object tree: the root with the
// Rigidbody, one child per body part, and per axle a left and a right wheel object.
struct VehicleRig {
    struct Part {
        Vector3 center;
        Vector3 size{1, 1, 1};
        std::string tag = "Untagged";
    };
    struct Axle {
        float z = 0.0f;          // along the car, forward positive
        float y = 0.0f;          // height of the top of the suspension travel
        float halfTrack = 0.8f;  // sideways distance of each wheel from the middle
        bool motor = false;
        bool steering = false;
    };

    std::string name = "Car";
    float mass = 1500.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    Vector3 centerOfMass;
    float motorTorque = 0.0f;  // per driven wheel at normal power
    float brakeTorque = 0.0f;  // per driven wheel
    // The settings every wheel collider gets.
    struct Wheel {
        float radius = 0.5f;
        float mass = 20.0f;
        float suspensionDistance = 0.3f;
        float forceAppPointDistance = 0.0f;
        float wheelDampingRate = 0.25f;
        JointSpring spring;
        WheelFrictionCurve forwardFriction = WheelFrictionCurve::Forward();
        WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::Sideways();
        void ApplyTo(WheelCollider& w) const;
    };

    std::vector<Part> parts;
    std::vector<Axle> axles;
    Wheel wheel;

    // Null when the text is not a rig (missing mass, parts or axles, or bad JSON).
    static std::optional<VehicleRig> Parse(std::string_view json);
    static std::optional<VehicleRig> Load(const std::string& path);
    // The rig of a model file's document; a ContentError says what is wrong with it.
    static VehicleRig Read(const JsonIn& j);

    // Wheels come out named "Axle<i>Left"/"Axle<i>Right", in axle order, left first.
    GameObject& Build(Scene& scene, const Vector3& position, const Quaternion& rotation) const;
};

}  // namespace brim
