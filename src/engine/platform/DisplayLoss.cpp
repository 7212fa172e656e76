#include "engine/platform/DisplayLoss.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"

namespace eng {

namespace {

constexpr LogTag kLog{"window"};

#ifndef __EMSCRIPTEN__
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

// Called by Xlib when the connection to the display breaks; Xlib ends the process if it returns. The
// settings are saved, and nothing else runs: no exit handlers, no destructors of statics that threads use.
extern "C" int onDisplayLost(void*) {
    const char* display = std::getenv("DISPLAY");
    UserDefault::instance().finishWrites();
    logError(kLog, "lost the display %s (its X server went away); settings saved, leaving",
             display && *display ? display : "(unnamed)");
    _exit(kLostDisplayExitCode);
}
#endif

}  // namespace

void leaveCleanlyWhenTheDisplayGoes() {
#ifndef __EMSCRIPTEN__
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // SDL loaded Xlib itself; it stays loaded for as long as the window lives.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    if (auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"))) set(onDisplayLost);
#endif
}

}  // namespace eng
