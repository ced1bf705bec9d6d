#pragma once

namespace brim {

class PhysicsWorld;

namespace detail {
struct BodyRec;
}

// One step of every wheel on a body: suspension rays, spring and damper, tyre grip. The
// forces go into the body's accumulators before the world steps.
class WheelSolver {
public:
    static void Step(PhysicsWorld& world, detail::BodyRec& body, float dt);
};

}  // namespace brim
