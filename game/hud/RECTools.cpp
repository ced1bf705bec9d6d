/*
 * Polls the keyboard each frame and turns key presses into changes of the time scale, the UI
 * root's visibility and the ambient light.
 */
#include "game/hud/RECTools.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "game/world/AmbientSystem.h"

namespace brim {

void RECTools::SetTimeScale(float scale) {
    Time& t = scene().time();
    t.timeScale = scale;
    // The fixed step shrinks with the scale, so slow motion keeps its number of physics steps per
    // real second: at 0.5 a step is 0.01.
    t.fixedDeltaTime = scale * NormalFixedDeltaTime;
    isPause = scale == 0.0f;
}

void RECTools::Update() {
    const Input* input = scene().Get<Input>();
    if (!input) return;
    if (input->GetKeyDown(Key::P)) SetTimeScale(isPause ? 1.0f : 0.0f);
    constexpr Key digits[] = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4, Key::Alpha5,
                              Key::Alpha6, Key::Alpha7, Key::Alpha8, Key::Alpha9};
    // A digit also ends a pause, since SetTimeScale clears isPause for a scale other than zero.
    for (int i = 0; i < 9; ++i)
        if (input->GetKeyDown(digits[i])) SetTimeScale(0.1f * static_cast<float>(i + 1));
    if (input->GetKeyDown(Key::H) && uiCamera) {
        isHide = !isHide;
        uiCamera->SetActive(!isHide);
    }
    if (AmbientSystem* ambient = ambientSystem.get()) {
        if (input->GetKeyDown(Key::A)) ambient->Morning();
        if (input->GetKeyDown(Key::S)) ambient->Noon();
        if (input->GetKeyDown(Key::D)) ambient->Sunset();
        if (input->GetKeyDown(Key::F)) ambient->Night();
    }
}

}  // namespace brim
