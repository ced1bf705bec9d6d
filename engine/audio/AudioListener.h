#pragma once
#include "engine/core/Component.h"

namespace brim {

// The ears of the scene: sounds are heard from its object's position and facing. Only one
// listens at a time; a second one warns and stays deaf until the first goes.
class AudioListener : public Behaviour<AudioListener> {
public:
    bool listening() const { return listening_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool listening_ = false;
};

}  // namespace brim
