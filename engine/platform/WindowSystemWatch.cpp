#include "engine/platform/WindowSystemWatch.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <X11/Xlib.h>
#include <dlfcn.h>
#endif

namespace brim {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {
WindowSystemWatch::Stop registeredStop = nullptr;

int OnConnectionLost(Display*) {
    if (registeredStop) registeredStop();
    return 0;  // Xlib exits when a handler returns
}

// A request on a window that another client destroyed: the window is gone, so is the game's
// screen. Other protocol errors are not ours to judge and keep Xlib's default report.
int OnProtocolError(Display*, XErrorEvent* event) {
    if ((event->error_code == BadWindow || event->error_code == BadDrawable) && registeredStop) registeredStop();
    return 0;
}
}  // namespace

void WindowSystemWatch::Install(Stop stop) {
    registeredStop = stop;
    Hook();
}

void WindowSystemWatch::Hook() {
    if (!registeredStop) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return;
    // SDL loads Xlib itself; ask that copy rather than link a second one.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using IoHandler = int (*)(Display*);
    using ErrorHandler = int (*)(Display*, XErrorEvent*);
    auto setIo = reinterpret_cast<IoHandler (*)(IoHandler)>(dlsym(xlib, "XSetIOErrorHandler"));
    auto setError = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(xlib, "XSetErrorHandler"));
    if (setIo) setIo(OnConnectionLost);
    if (setError) setError(OnProtocolError);
    dlclose(xlib);
}
#else
void WindowSystemWatch::Install(Stop) {}
void WindowSystemWatch::Hook() {}
#endif

}  // namespace brim
