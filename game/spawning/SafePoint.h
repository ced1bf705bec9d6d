#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace brim {

class FlagApi;

// The small object kept at the gas circle's centre; the supply drops land around it. While
// a match runs it carries an edge marker, so a player outside the circle finds the way in.
class SafePoint : public Behaviour<SafePoint> {
public:
    // Adds a marker component to an object; set by the scene, empty without markers.
    std::function<FlagApi*(GameObject&)> addFlag;
    FlagApi* flag = nullptr;

    // The match start: the marker, of the kind SafePoint, arrow turning toward the centre.
    void Active();
    // Hands the marker's screen element back to its pool.
    void Reset();
};

}  // namespace brim
