#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Input.h"

namespace brim {

enum class PlatformKind { Desktop, Android, IOS };

// The window-and-input side of the machine the game runs on: the SDL window or a
// headless stand-in. The app pumps it before every frame.
class Platform {
public:
    virtual ~Platform() = default;

    // Collects what happened since the last call and starts the input frame.
    void PumpEvents();
    // Shows the frame just drawn; headless runs have nothing to show.
    virtual void SwapBuffers() {}
    // A GL ES 3 context is current on this thread.
    virtual bool hasGraphics() const { return false; }

    Input& input() { return input_; }
    const Input& input() const { return input_; }
    // The size the game draws at and reads touches in: the window's drawable size unless
    // SetResolution chose another.
    int screenWidth() const { return resW_ > 0 ? resW_ : width_; }
    int screenHeight() const { return resH_ > 0 ? resH_ : height_; }
    // The window's drawable in pixels.
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }
    // Draw at w x h and scale up to the window, which spares big phone screens most of the
    // fill; touches then come in w x h too. 0 x 0 goes back to the window's own size.
    void SetResolution(int w, int h);
    // BCP 47 style, e.g. "zh-CN" or "en"; "en" when the device says nothing.
    const std::string& preferredLocale() const { return locale_; }
    // The language part of preferredLocale(), e.g. "zh".
    std::string preferredLanguage() const;
    PlatformKind kind() const { return kind_; }

    bool quitRequested() const { return quit_; }
    bool paused() const { return paused_; }
    // Called with true when the app goes to the background, false when it comes back.
    int AddPauseListener(std::function<void(bool paused)> listener);
    void RemovePauseListener(int id);

protected:
    // Subclasses hand over each event they collected here, in order.
    virtual void CollectEvents() = 0;
    void Deliver(const InputEvent& e);
    void SetScreenSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    void SetLocale(std::string locale) { locale_ = locale.empty() ? "en" : std::move(locale); }
    void SetKind(PlatformKind k) { kind_ = k; }

private:
    Input input_;
    int width_ = 1280, height_ = 720;
    int resW_ = 0, resH_ = 0;
    std::string locale_ = "en";
    PlatformKind kind_ = PlatformKind::Desktop;
    bool quit_ = false;
    bool paused_ = false;
    struct Listener {
        int id;
        std::function<void(bool)> fn;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
};

}  // namespace brim
