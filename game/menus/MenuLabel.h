#pragma once
#include <string>

#include "engine/core/Component.h"

namespace brim {

// What a menu label shows: its text, or the localisation key whose text it shows.
// The UI toolkit draws it; until then the menus and tests read it here.
class MenuLabel : public Behaviour<MenuLabel> {
public:
    std::string text;
    std::string key;
};

}  // namespace brim
