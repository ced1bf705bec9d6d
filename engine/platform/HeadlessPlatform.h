#pragma once
#include <vector>

#include "engine/platform/Platform.h"

namespace brim {

// No window: the screen size and locale are whatever we say, and events come from code
// (tests, the autopilot) through Push; they reach the game on the next PumpEvents.
class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(int width = 1280, int height = 720, std::string locale = "en",
                              PlatformKind kind = PlatformKind::Desktop);

    void Push(const InputEvent& e) { pending_.push_back(e); }
    void Resize(int width, int height);

protected:
    void CollectEvents() override;

private:
    std::vector<InputEvent> pending_;
};

}  // namespace brim
