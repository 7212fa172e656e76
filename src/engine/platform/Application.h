#pragma once
// The application object: the platform creates one, and the engine calls it at four moments.
#include <string>

namespace eng {

/// Bits of the colour, depth and stencil buffers the game asks for.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    /// The one application object, or null before it exists.
    static Application* getInstance();

    /// Asked before the window exists; hand the attributes to setGLContextAttrs.
    virtual void initGLContextAttrs() {}
    /// Called first, before the window, the renderer, the fonts and the audio start (the frame size is not
    /// known yet): begin what can run beside them on worker threads, such as decoding the first screen's pictures.
    virtual void applicationWillFinishLaunching() {}
    /// Launch finished: build the first scene. False aborts the program.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app went to the background (desktop: window minimised or hidden).
    virtual void applicationDidEnterBackground() = 0;
    /// The app is coming back (desktop: window restored).
    virtual void applicationWillEnterForeground() = 0;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    [[nodiscard]] static GLContextAttrs getGLContextAttrs();
    /// 1 = Chinese, anything else English.
    [[nodiscard]] int getCurrentLanguageCode() const;
    /// Opens an address with the platform (desktop: logged; opened only in a window).
    void openURL(const std::string& url);
};

}  // namespace eng
