#pragma once

namespace brim {

// A screen the main menu opens over itself (store, options, rank lists, gift window,
// tutorial): shown by OpenMenu, hidden by CloseMenu.
class MenuScreenApi {
public:
    virtual ~MenuScreenApi() = default;
    virtual void OpenMenu() = 0;
    virtual void CloseMenu() = 0;
};

}  // namespace brim
