#pragma once
#include <string>

#include "engine/core/Component.h"

namespace brim {

// Adds the scene named loadSceneName beside the running one.
class LoadNextScene : public Behaviour<LoadNextScene> {
public:
    std::string loadSceneName;
    void Start() override;
};

}  // namespace brim
