/*
 * Opens an SDL window with a GL ES context and turns SDL's event queue into the game's own events.
 * Open sets hints and GL attributes ahead of the calls that read them, then records the window
 * size and the drawable size, which can differ. On each pump CollectEvents drains the queue
 * through Translate, which hands what it recognises to Deliver. Mouse and finger positions both
 * leave here in drawable pixels with the origin at the bottom left.
 */
#include "engine/platform/SdlPlatform.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/WindowSystemWatch.h"

namespace brim {

namespace {

Key KeyFrom(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        case SDLK_f: return Key::F;
        case SDLK_h: return Key::H;
        case SDLK_p: return Key::P;
        case SDLK_q: return Key::Q;
        case SDLK_s: return Key::S;
        case SDLK_w: return Key::W;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;  // Android's back button
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_F12: return Key::F12;
        default: break;
    }
    // Works because SDL's digit codes are consecutive, and needs the digits in Key to be
    // consecutive too: SDLK_3 gives Alpha0 + 3.
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    // Count stands for "no such key"; Translate drops the event when it sees it.
    return Key::Count;
}

// A name that matches neither phone system counts as Desktop, so Open does not force full screen
// there.
PlatformKind KindFrom(const char* name) {
    if (std::strcmp(name, "Android") == 0) return PlatformKind::Android;
    if (std::strcmp(name, "iOS") == 0) return PlatformKind::IOS;
    return PlatformKind::Desktop;
}

std::string LocaleFromSdl() {
    SDL_Locale* list = SDL_GetPreferredLocales();
    std::string out;
    // SDL lists locales by preference, so the first entry is enough. The country may be null,
    // which gives "en" rather than "en-US"; with no list the result is empty and SetLocale turns
    // it into "en".
    if (list && list[0].language) {
        out = list[0].language;
        if (list[0].country) out += std::string("-") + list[0].country;
    }
    SDL_free(list);
    return out;
}

// Must run before further SDL calls, which could replace the error text. In Open that means before
// the return that destroys the half-built platform.
void Fail(std::string* error, const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Open(const WindowOptions& options, std::string* error) {
#ifdef __EMSCRIPTEN__
    const bool anyDisplay = true;  // the page's canvas
#else
    const bool anyDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#endif
    // The display check below applies only when neither the options nor the environment names a
    // driver, so "offscreen" can be asked for on a machine with no display.
    if (!options.videoDriver.empty()) {
        // Asked for by name: wins over the environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str(), SDL_HINT_OVERRIDE);
    } else if (!std::getenv("SDL_VIDEODRIVER") && !anyDisplay) {
        // Nowhere to show a window; drawing off screen on the wall clock would only look
        // like a game that hangs. The caller decides what to do instead.
        if (error) *error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    // We make the one finger out of the mouse ourselves and ignore SDL's copies both ways,
    // otherwise every tap would count twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail(error, "SDL_Init");
        return nullptr;
    }
    WindowSystemWatch::Hook();
    // Made only once SDL_Init has succeeded, because the destructor calls SDL_Quit. From here on
    // each early return cleans up through it.
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());

    // These have to be set before the window is created, since SDL picks the window's pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    const PlatformKind kind = KindFrom(SDL_GetPlatform());
    // High DPI lets the drawable have more pixels than the window has points, which is why both
    // sizes are kept.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen || kind != PlatformKind::Desktop) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    p->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!p->window_) {
        Fail(error, "SDL_CreateWindow");
        return nullptr;
    }
    p->context_ = SDL_GL_CreateContext(p->window_);
    if (!p->context_) {
        Fail(error, "SDL_GL_CreateContext");
        return nullptr;
    }
    SDL_GL_MakeCurrent(p->window_, p->context_);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(p->window_, &w, &h);
    // Set directly, not through a Resize event, so the size is right before the first pump.
    p->SetScreenSize(w, h);
    SDL_GetWindowSize(p->window_, &p->windowW_, &p->windowH_);
    p->SetLocale(LocaleFromSdl());
    p->SetKind(kind);
    return p;
}

// Either pointer is null when Open failed partway. The context goes before the window it was made
// for, and SDL itself last.
SdlPlatform::~SdlPlatform() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlPlatform::SwapBuffers() { SDL_GL_SwapWindow(window_); }

std::string SdlPlatform::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

Vector2 SdlPlatform::FromWindow(float x, float y) const {
    // Window coordinates (points, top-left) to drawable pixels with the origin bottom-left.
    const float sx = static_cast<float>(drawableWidth()) / static_cast<float>(windowW_);
    const float sy = static_cast<float>(drawableHeight()) / static_cast<float>(windowH_);
    // For a 1280 x 720 window with a 2560 x 1440 drawable both scales are 2, so the point (100,
    // 50) becomes (200, 1440 - 100) = (200, 1340).
    return {x * sx, static_cast<float>(drawableHeight()) - y * sy};
}

void SdlPlatform::CollectEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) Translate(ev);
}

void SdlPlatform::Translate(const SDL_Event& ev) {
    using T = InputEvent::Type;
    switch (ev.type) {
        case SDL_QUIT:
            Deliver(InputEvent::Of(T::Quit));
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            Deliver(InputEvent::Of(T::Pause));
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            Deliver(InputEvent::Of(T::Resume));
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Both sizes are read afresh together, so that mouse positions translated after
                // this event scale by a matching pair.
                SDL_GetWindowSize(window_, &windowW_, &windowH_);
                InputEvent e = InputEvent::Of(T::Resize);
                SDL_GL_GetDrawableSize(window_, &e.width, &e.height);
                Deliver(e);
            } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                Deliver(InputEvent::Of(T::Pause));
            } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                Deliver(InputEvent::Of(T::Resume));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key gives a single KeyDown until it is released.
            if (ev.key.repeat) break;
            Key k = KeyFrom(ev.key.keysym.sym);
            if (k == Key::Count) break;
            Deliver(InputEvent::KeyEvent(ev.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, k));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events SDL made from touches: the finger events already carry them.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            Deliver(InputEvent::TouchAt(ev.type == SDL_MOUSEBUTTONDOWN ? T::TouchDown : T::TouchUp,
                                        InputEvent::MouseFinger,
                                        FromWindow(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y))));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            // Sent whether or not the button is down, so a TouchMove for the mouse finger can
            // arrive with no TouchDown before it.
            Deliver(InputEvent::TouchAt(T::TouchMove, InputEvent::MouseFinger,
                                        FromWindow(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y))));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches SDL made from the mouse: the mouse events already carry them.
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const T t = ev.type == SDL_FINGERDOWN ? T::TouchDown : ev.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove;
            // Finger ids are only unique per touch device; a phone has one. Keep clear of the mouse's id.
            std::int64_t id = static_cast<std::int64_t>(ev.tfinger.fingerId);
            // A real finger with the mouse's id would be mixed up with it. The replacement is the
            // same each time, so that finger's down, move and up still match.
            if (id == InputEvent::MouseFinger) id = INT64_MIN;
            // SDL gives finger positions as fractions of the window from its top left, so the
            // window size in points is not needed. On a 2560 x 1440 drawable (0.25, 0.25) becomes
            // (640, 1080).
            const Vector2 pos{ev.tfinger.x * static_cast<float>(drawableWidth()),
                              (1.0f - ev.tfinger.y) * static_cast<float>(drawableHeight())};
            Deliver(InputEvent::TouchAt(t, id, pos));
            break;
        }
        default:
            break;
    }
}

}  // namespace brim
