#pragma once
#include <string>

#include "engine/core/Component.h"

namespace brim {

// Picks the display language from the device's language the first time the game runs;
// after that the player's choice (kept by the UI toolkit) stands.
class ChooseSystemLanguage : public Behaviour<ChooseSystemLanguage> {
public:
    static constexpr const char* SetLanguageOnceKey = "SetLanguageOnce";

    void Awake() override;
    // The UI language for a device language such as "zh" or "en".
    static std::string LanguageFor(const std::string& systemLanguage);
};

}  // namespace brim
