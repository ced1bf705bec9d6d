#pragma once
// Internal: keeps a fast compound body out of the solids that stand still.
class btCollisionWorld;

namespace brim::detail {

struct BodyRec;

// After a step, sweeps the box around the body's parts (a little inside them) from where its
// centre of mass started to where it ended, against solids that stand still on layers the
// body meets, and undoes only the motion into the first one met: the body slides on along
// it. At 57 m/s a car moves more than a metre a step, and a car whose front ended that deep
// in a building was pushed out through the floor rather than back out of the wall.
void KeepOutOfStillSolids(btCollisionWorld& world, BodyRec& rec);

}  // namespace brim::detail
