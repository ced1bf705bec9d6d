#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "game/menus/MenuScreenApi.h"

namespace brim {

// Lets the main menu open a window that has its own way of opening and closing (the
// rating prompt, the tutorial pages).
class MenuScreenLink : public Behaviour<MenuScreenLink>, public MenuScreenApi {
public:
    std::function<void()> open;
    std::function<void()> close;

    void OpenMenu() override {
        if (open) open();
    }
    void CloseMenu() override {
        if (close) close();
    }
};

}  // namespace brim
