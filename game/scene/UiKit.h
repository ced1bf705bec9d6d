#pragma once
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/UIAnchor.h"

namespace brim {

class GameObject;
class Label;
class Scene;
class Sprite;
class UIButtonEffect;

// The small builders every screen assembly shares: objects under a parent, anchored groups,
// labels, sprites and the game's yellow buttons. Sizes are UI units (the root is 720 tall).
namespace uikit {

inline const Color kWhite{1, 1, 1, 1};
inline const Color kGold{1.0f, 0.84f, 0.25f, 1};
inline const Color kInk{0.08f, 0.08f, 0.1f, 1};
inline const Color kWarning{1.0f, 0.35f, 0.3f, 1};

GameObject& Child(Scene& scene, GameObject& parent, std::string name, bool active = true);
GameObject& Anchored(Scene& scene, GameObject& parent, std::string name, UIAnchor::Side side, Vector2 offset,
                     bool active = true);
void Place(GameObject& obj, Vector2 at);

struct Text {
    std::string key;   // localised; empty for a label whose text the game writes
    std::string text;  // shown until the game writes it
    int size = 28;
    Color color = kWhite;
};

Label& AddLabel(GameObject& obj, const Text& t);
Label& MakeLabel(Scene& scene, GameObject& parent, std::string name, const Text& t, Vector2 at = {},
                 bool active = true);
Sprite& MakeSprite(GameObject& obj, const std::string& spriteName, Vector2 size, Color color = kWhite);

// A button with a caption (a localisation key, or `text` as it is); `pressed` runs on a click.
// The caption is the child "Caption".
GameObject& MakeButton(Scene& scene, GameObject& parent, std::string name, const std::string& key, Vector2 at,
                       std::function<void()> pressed, Vector2 size = {300, 96}, bool active = true,
                       const std::string& text = "", const std::string& sprite = "Button_Yellow");

// The button on `button` blinks every half second between `normal` and the highlight its
// screen sets when it offers something, and shows `pressed` while held.
UIButtonEffect& Blink(GameObject& button, const std::string& normal, const std::string& pressed);

// A column of counts, one row per entry: the caption right-aligned left of the middle, the
// value left-aligned right of it and kept in `value` for the screen to write.
struct CountRow {
    const char* name;
    const char* key;
    Ref<Label>* value;
};
struct CountLayout {
    float top = 0;
    float step = 60;
    float valueX = 40;
    int captionSize = 32;
};
void CountRows(Scene& scene, GameObject& parent, std::initializer_list<CountRow> rows, const CountLayout& layout);

// The coin picture left of a coin count.
void CoinIcon(Scene& scene, GameObject& count);
// A dark backing behind a group, as a child of its own: a widget's alpha carries down to
// its children, so the group's labels stay fully opaque.
void Backing(Scene& scene, GameObject& group, Vector2 size);
// A darkening sheet over the whole view behind a screen.
void Dim(Scene& scene, GameObject& screen, float alpha);
// A pop (a quick shrink from 1.4 times the size), restarted each time its object is shown.
void Pop(GameObject& obj);

}  // namespace uikit
}  // namespace brim
