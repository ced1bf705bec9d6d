#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"
#include "engine/ui/Widget.h"

namespace brim {

class Font;

// A line (or several, split at '\n') of text in the UI font.
class Label : public Behaviour<Label, Widget> {
public:
    std::string text;
    std::string key;             // localisation key; when not empty, `text` is resolved from it on enable and on language change
    int fontSize = 28;
    bool outline = false;
    Color outlineColor{0, 0, 0, 1};
    TextAlign alignment = TextAlign::Center;
    float lineSpacing = 1.2f;    // line height as a multiple of fontSize
    float outlineWidth = 1.5f;   // UI units

    void SetText(std::string t) { text = std::move(t); }
    // Sets the key and resolves the text from it at once.
    void SetKey(std::string k);
    // Resolves `text` from `key` in the current language (no effect with an empty key).
    void Localize();
    Vector2 TextSize() const;     // measured in UI units
    // size = the text's size.
    void MakePixelPerfect() { size = TextSize(); }

    // The UI font's glyphs at every size the labels in (and below) these objects use, made
    // while the scene loads: a feed line cloned in play would otherwise rasterise its text.
    static void PrepareGlyphs(const std::vector<std::unique_ptr<GameObject>>& objects);

    Label() = default;
    Label(const Label&) = default;
    ~Label() override;

    void OnEnable() override;
    void OnDisable() override;
    // A key set straight into the field shows from the next frame on.
    void LateUpdate() override;
    void Fill(UiDrawList& list, const UiFillContext& ctx) override;

private:
    // The glyphs of `text` at one pixel size, rebuilt only when something it depends on changed.
    struct CachedLayout {
        TextLayout layout;
        std::string text;
        int pixelSize = -1;
        TextAlign alignment = TextAlign::Center;
        float lineSpacing = 0;
        // Held, not just compared by address: a font swapped out is freed, and its
        // successor can be allocated at the very same address.
        std::shared_ptr<Font> font;
    };
    const TextLayout& LayoutAt(CachedLayout& cache, int pixelSize) const;

    mutable CachedLayout measured_, drawn_;
    std::string resolvedKey_;  // the key `text` was last resolved from
};

}  // namespace brim
