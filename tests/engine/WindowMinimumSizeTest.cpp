// The desktop window itself, on a real display (the test command gives it one under Xvfb); skipped where
// there is none.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "EmptySceneApp.h"
#include "EngineFixture.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"

using namespace eng;

/// The minimum size the window manager is told for `window` (X11's WM_NORMAL_HINTS), false when it is told
/// none or the window is no X11 one (X11WindowHints.cpp: Xlib's names clash with ours).
bool x11MinimumSize(SDL_Window* window, long& width, long& height);

namespace {

struct Limits {
    int sdlW = 0, sdlH = 0;       // what SDL holds
    long hintW = -1, hintH = -1;  // what the window manager is told (X11), -1 when it is told no minimum
};

Limits readLimits(SDL_Window* window) {
    Limits l;
    SDL_GetWindowMinimumSize(window, &l.sdlW, &l.sdlH);
#ifdef OCTOTAP_TEST_X11
    if (!x11MinimumSize(window, l.hintW, l.hintH)) l.hintW = l.hintH = -1;
#endif
    return l;
}

}  // namespace

using WindowTest = EngineTest;

TEST_F(WindowTest, CannotBeMadeSmallerThanASmallPhone) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    // The test runner asks SDL for its dummy driver; this test wants the display's.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no window on the display: " << SDL_GetError();
    // The OpenGL library stays loaded to the end of the process, so that what it keeps is told apart by name
    // (tests/lsan.supp), not left to an unloaded module.
    (void)SDL_GL_LoadLibrary(nullptr);
    enginetest::EmptySceneApp app;
    RunOptions o;
    o.width = 600;
    o.height = 800;
    o.frames = 3;
    Limits limits;
    bool ran = false;
    o.afterFrame = [&](long long) {
        ran = true;
        if (SDL_Renderer* r = Director::instance().getRenderer()) limits = readLimits(SDL_RenderGetWindow(r));
        return true;
    };
    const int code = runApplication(app, o);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!ran) GTEST_SKIP() << "no window could be opened on the display (exit code " << code << ")";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(limits.sdlW, 320);
    EXPECT_EQ(limits.sdlH, 480);
#ifdef OCTOTAP_TEST_X11
    EXPECT_EQ(limits.hintW, 320) << "the window manager is not told the minimum (WM_NORMAL_HINTS)";
    EXPECT_EQ(limits.hintH, 480);
#endif
}
