#pragma once

namespace brim {

// How AddForce and AddTorque read their argument.
enum class ForceMode {
    Force,           // newtons, spread over the coming step
    Acceleration,    // m/s², the same for any mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // m/s, at once, the same for any mass
};

}  // namespace brim
