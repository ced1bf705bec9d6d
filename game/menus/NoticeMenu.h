#pragma once
#include "engine/core/Component.h"
#include "game/menus/MenuScreenApi.h"

namespace brim {

// A screen with one message and a back control: stands in for a screen whose service
// cannot be reached (the rank lists without their server).
class NoticeMenu : public Behaviour<NoticeMenu>, public MenuScreenApi {
public:
    void OpenMenu() override { gameObject().SetActive(true); }
    void CloseMenu() override { gameObject().SetActive(false); }
};

}  // namespace brim
