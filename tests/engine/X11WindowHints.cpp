// What the window manager is told of a window, read through Xlib, apart from the tests: Xlib's macros
// (None, Bool, Status) clash with the names of the engine and of GoogleTest.
#include <SDL.h>

#ifdef OCTOTAP_TEST_X11
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#endif

bool x11MinimumSize(SDL_Window* window, long& width, long& height);

bool x11MinimumSize(SDL_Window* window, long& width, long& height) {
#ifdef OCTOTAP_TEST_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(info.info.x11.display, info.info.x11.window, &hints, &supplied) || !(hints.flags & PMinSize))
        return false;
    width = hints.min_width;
    height = hints.min_height;
    return true;
#else
    (void)window, (void)width, (void)height;
    return false;
#endif
}
