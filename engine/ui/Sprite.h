#pragma once
#include <memory>
#include <string>

#include "engine/ui/UIAtlas.h"
#include "engine/ui/Widget.h"

namespace brim {

// A named picture from an atlas; a rect with a 9-slice border stretches only its middle.
class Sprite : public Behaviour<Sprite, Widget> {
public:
    std::string spriteName;                  // looked up in `atlas`, else in the scene's default atlas (UIAtlas::Default)
    std::shared_ptr<UIAtlas> atlas;
    float fillAmount = 1;                    // 0..1 of the width shown from the left (bars, timers)

    void MakePixelPerfect();                 // size = the sprite's own size
    // The atlas the name is looked up in.
    const UIAtlas* activeAtlas() const;

    void Fill(UiDrawList& list, const UiFillContext& ctx) override;
};

}  // namespace brim
