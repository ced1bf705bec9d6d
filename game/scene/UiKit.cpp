/*
 * Helpers that assemble UI objects from a few arguments and return them for further changes. The
 * larger ones build on the smaller: MakeButton uses Child, Place, MakeSprite and MakeLabel, and
 * CountRows stacks labels made the same way. They keep no state; what they create belongs to the
 * scene, under the parent that was passed in.
 */
#include "game/scene/UiKit.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "game/hud/UIButtonEffect.h"

namespace brim::uikit {

GameObject& Child(Scene& scene, GameObject& parent, std::string name, bool active) {
    GameObject& obj = scene.CreateObject(std::move(name), &parent);
    obj.SetActive(active);
    return obj;
}

GameObject& Anchored(Scene& scene, GameObject& parent, std::string name, UIAnchor::Side side, Vector2 offset,
                     bool active) {
    GameObject& obj = Child(scene, parent, std::move(name), active);
    auto& anchor = obj.AddComponent<UIAnchor>();
    anchor.side = side;
    anchor.offset = offset;
    return obj;
}

// Resets z to 0; the helpers here set what covers what through a widget's depth instead.
void Place(GameObject& obj, Vector2 at) { obj.transform().SetLocalPosition({at.x, at.y, 0.0f}); }

Label& AddLabel(GameObject& obj, const Text& t) {
    auto& label = obj.AddComponent<Label>();
    label.key = t.key;
    label.text = t.text;
    label.fontSize = t.size;
    label.color = t.color;
    label.outline = true;
    label.outlineColor = kInk;
    return label;
}

Label& MakeLabel(Scene& scene, GameObject& parent, std::string name, const Text& t, Vector2 at, bool active) {
    GameObject& obj = Child(scene, parent, std::move(name), active);
    Place(obj, at);
    return AddLabel(obj, t);
}

void CountRows(Scene& scene, GameObject& parent, std::initializer_list<CountRow> rows, const CountLayout& layout) {
    // Rows run downwards from `top`: with a step of 60 they sit at 0, -60 and -120. Each value
    // label is written back through the row's pointer, so `value` must not be null.
    float y = layout.top;
    for (const CountRow& row : rows) {
        GameObject& line = Child(scene, parent, row.name);
        Place(line, {0, y});
        MakeLabel(scene, line, "Caption", {row.key, "", layout.captionSize}, {-120, 0}).alignment = TextAlign::Right;
        Label& value = MakeLabel(scene, line, "Value", {"", "0", 40, kGold}, {layout.valueX, 0});
        value.alignment = TextAlign::Left;
        *row.value = &value;
        y -= layout.step;
    }
}

Sprite& MakeSprite(GameObject& obj, const std::string& spriteName, Vector2 size, Color color) {
    auto& sprite = obj.AddComponent<Sprite>();
    sprite.spriteName = spriteName;
    sprite.size = size;
    sprite.color = color;
    return sprite;
}

GameObject& MakeButton(Scene& scene, GameObject& parent, std::string name, const std::string& key, Vector2 at,
                       std::function<void()> pressed, Vector2 size, bool active, const std::string& text,
                       const std::string& sprite) {
    GameObject& obj = Child(scene, parent, std::move(name), active);
    Place(obj, at);
    MakeSprite(obj, sprite, size);
    auto& button = obj.AddComponent<Button>();
    // Appended to the list, so a screen can add further handlers to the same button later.
    button.onClick.push_back(std::move(pressed));
    button.hoverColor = {1.0f, 0.95f, 0.8f, 1};
    button.pressedColor = {0.8f, 0.75f, 0.6f, 1};
    button.disabledColor = {0.6f, 0.6f, 0.6f, 1};
    // A key wins over `text` and also serves as the first text shown; `text` counts only when the
    // key is empty.
    Label& caption = MakeLabel(scene, obj, "Caption", {key, key.empty() ? text : key, 34, kInk});
    // AddLabel gives labels an outline in kInk, the colour of this caption, so leaving it on would
    // only thicken the letters.
    caption.outline = false;
    caption.depth = 1;
    return obj;
}

UIButtonEffect& Blink(GameObject& button, const std::string& normal, const std::string& pressed) {
    auto& blink = button.AddComponent<UIButtonEffect>();
    blink.buttonEffect = ButtonEffect::Alternates;
    blink.playAtStart = true;
    blink.duration = 0.5f;
    blink.spriteName_normal = normal;
    blink.spriteName_press = pressed;
    // An object without a Button still gets the blink effect, but is not bound to any presses.
    if (auto* b = button.GetComponent<Button>()) blink.BindTo(*b);
    return blink;
}

void CoinIcon(Scene& scene, GameObject& count) {
    GameObject& icon = Child(scene, count, "CoinIcon");
    Place(icon, {-70, 0});
    MakeSprite(icon, "Coin", {48, 48});
}

void Backing(Scene& scene, GameObject& group, Vector2 size) {
    GameObject& back = Child(scene, group, "Background");
    // Black at 45 percent, one depth below zero so it lies behind the group's own widgets.
    MakeSprite(back, "Panel_Background", size, {0, 0, 0, 0.45f}).depth = -1;
}

void Dim(Scene& scene, GameObject& screen, float alpha) {
    GameObject& sheet = Child(scene, screen, "Dim");
    // Far larger than the 720-unit height of the root, so at that height it covers the view up to
    // a width of 4000. Depth -10 also puts it behind the panels from Backing, which use -1.
    MakeSprite(sheet, "White", {4000, 4000}, {0, 0, 0, alpha}).depth = -10;
}

void Pop(GameObject& obj) {
    auto& scale = obj.AddComponent<TweenScale>();
    scale.from = {1.4f, 1.4f, 1.0f};
    scale.to = {1.0f, 1.0f, 1.0f};
    scale.duration = 0.25f;
    scale.method = TweenMethod::EaseOut;
}

}  // namespace brim::uikit
