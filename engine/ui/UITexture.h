#pragma once
#include <memory>

#include "engine/ui/Widget.h"

namespace brim {

class Texture;

// Shows a whole texture (a downloaded image, a render) stretched over its rect.
class UITexture : public Behaviour<UITexture, Widget> {
public:
    std::shared_ptr<Texture> mainTexture;

    void MakePixelPerfect();
    void Fill(UiDrawList& list, const UiFillContext& ctx) override;
};

}  // namespace brim
