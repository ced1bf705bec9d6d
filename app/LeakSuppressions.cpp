// Mesa's software driver, SDL and the sound stack keep process-lifetime allocations that
// LeakSanitizer reports at exit. They are not ours, so they are suppressed by library
// name; the libraries SDL and Mesa load at run time are kept loaded to the end so that
// their frames still carry those names when the report is made. Linked as an object
// into every executable, since nothing references it.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

namespace {
struct KeepGlDriversLoaded {
    KeepGlDriversLoaded() {
        const char* libs[] = {"libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0",
                              "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"};
        for (const char* lib : libs) dlopen(lib, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    }
} keepGlDriversLoaded;
}  // namespace

// The sanitizer runtime of GCC 12 misreads glibc's dynamic TLS blocks of dlopen'd
// libraries and its leak checker then crashes at exit ("Tracer caught signal 11"),
// depending only on which libraries are loaded. Dynamic TLS is left unscanned; every
// other root still is.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libSDL2\n"
           "leak:libX11.so\n"
           "leak:libdbus-1.so\n"
           "leak:libasound.so\n"
           "leak:libopenal.so\n";
}
#endif
