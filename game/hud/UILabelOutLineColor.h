#pragma once
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace brim {

class Label;

// Makes a label's outline swing between two colours: toward `to` for `duration` seconds,
// then back toward `from` as long, easing by 4 / duration of the way each second.
class UILabelOutLineColor : public Behaviour<UILabelOutLineColor> {
public:
    Ref<Label> uiLabel;
    Color from{1, 1, 1, 1};
    Color to{1, 0, 0, 1};
    float duration = 1.0f;
    float speed = 4.0f;
    bool from2To = true;
    double time = 0.0;  // when the current leg began, on the scaled clock
    bool isPlaying = false;

    void Awake() override;
    void Play();
    void Stop() { isPlaying = false; }
    void ResetToBeginning();
    void Update() override;

private:
    void SetOutLineColor();
};

}  // namespace brim
