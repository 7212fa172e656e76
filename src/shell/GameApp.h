#pragma once
// The application object: fills the navigator with the real scenes, fixes the screen geometry, starts the
// music and shows the home screen.
#include "engine/base/Types.h"
#include "engine/platform/Application.h"

namespace octotap {

/// The one application object; the desktop entry point creates it and hands it to eng::runApplication.
/// Keeps no state of its own: everything after launch is driven by the scenes.
class GameApp : public eng::Application {
public:
    /// The design screen, in design units (portrait); the visible width follows the screen's aspect ratio.
    static constexpr eng::Size kDesignResolution{1536, 2048};
    /// Frame interval in seconds.
    static constexpr double kAnimationInterval = 1.0 / 60.0;

    ~GameApp() override;

    void applicationWillFinishLaunching() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};

}  // namespace octotap
