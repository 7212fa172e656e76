#include "engine/platform/WindowEvents.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/store/UserDefault.h"

namespace eng {

namespace {
constexpr LogTag kLog{"window"};
}  // namespace

namespace {
// A finger's end can be lost (SDL 2 has no finger cancel): SDL's own list of the fingers on each touch
// device says whether it is still there. The mouse's lost release is mended by its next press (the same
// touch id), a key's by the focus loss that lost it.
bool stillDown(int id) {
    if (id < kFirstFingerTouchId || id >= Director::kKeyTouchIdBase) return true;
    for (int d = 0; d < SDL_GetNumTouchDevices(); ++d) {
        const SDL_TouchID device = SDL_GetTouchDevice(d);
        for (int f = 0; f < SDL_GetNumTouchFingers(device); ++f)
            if (const SDL_Finger* finger = SDL_GetTouchFinger(device, f); finger && fingerTouchId(finger->id) == id)
                return true;
    }
    return false;
}
}  // namespace

WindowEvents::WindowEvents(Application& app, Director& director, SDL_Window* window, SDL_Renderer* renderer)
    : app_(app), director_(director), window_(window), renderer_(renderer), controllers_(director) {
    director_.setTouchStillDown(stillDown);
}

WindowEvents::~WindowEvents() { director_.setTouchStillDown(nullptr); }

bool isWindowFullscreen(SDL_Window* window) {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void setWindowFullscreen(SDL_Window* window, bool fullscreen) {
    if (window) SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void WindowEvents::syncFrameSize() {
    if (!renderer_) return;
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    director_.setFrameSize(pw, ph);
}

void WindowEvents::needsPresent() {
    redraw_ = true;
    if (onNeedsPresent) onNeedsPresent();
}

void WindowEvents::updateBackground() {
    const bool away = hidden_ || minimised_ || unfocused_;
    if (away == background_) return;
    background_ = away;
    if (away) {
        needsPresent();  // the game's pause panel shows before the loop rests
        // The finger or mouse button that was down may be lifted where the game no longer hears it.
        director_.cancelTouches();
        // An app in the background may be ended without a word: its settings are saved first.
        UserDefault::instance().finishWrites();
        app_.applicationDidEnterBackground();
        logDebug(kLog, "in the background at step %llu: play and music paused",
                 static_cast<unsigned long long>(director_.getTotalFrames()));
    } else {
        logDebug(kLog, "in the foreground again at step %llu",
                 static_cast<unsigned long long>(director_.getTotalFrames()));
        app_.applicationWillEnterForeground();
        if (onForeground) onForeground();
    }
}

void WindowEvents::touch(int phase, int id, float windowX, float windowY) {
    // Window coordinates to output pixels (2 per coordinate on a high-density display).
    float ratio = 1;
    if (window_ && renderer_) {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        if (ww > 0) ratio = static_cast<float>(pw) / static_cast<float>(ww);
    }
    const Vec2 p = director_.pixelToDesign(windowX * ratio, windowY * ratio);
    director_.queueTouch(static_cast<TouchPhase>(phase), id, p);
    if (onTouch) onTouch(phase, id, p.x, p.y);
}

namespace {

// The game's key for a keyboard key, or false for keys the game does not use.
bool gameKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key = Key::Back;
            return true;
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Tap;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        case SDLK_p:
        case SDLK_PAUSE:
            key = Key::Pause;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool WindowEvents::handle(const SDL_Event& e) {
    if (controllers_.handle(e)) return true;
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            UserDefault::instance().finishWrites();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    needsPresent();
                    break;
                default:
                    break;
            }
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    syncFrameSize();
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    hidden_ = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    hidden_ = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    unfocused_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    unfocused_ = false;
                    break;
                default:
                    break;
            }
            updateBackground();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The renderer lost its textures (a driver reset, a display change): each is made again when next
            // drawn, from its file for the pictures that keep their pixels only on the GPU.
            log(kLog, "the renderer lost its textures; making them again");
            TextureCache::instance().releaseDeviceTextures();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;  // a held key is one press
            const bool down = e.type == SDL_KEYDOWN;
            if (e.key.keysym.sym == SDLK_F11) {
                if (down && window_) {
                    const bool fullscreen = !isWindowFullscreen(window_);
                    setWindowFullscreen(window_, fullscreen);
                    if (onFullscreenChanged) onFullscreenChanged(fullscreen);
                }
                break;
            }
            Key key{};
            if (gameKey(e.key.keysym.sym, key)) director_.queueKey(key, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            director_.setMenuFocusShown(false);
            touch(static_cast<int>(TouchPhase::Down), 0, static_cast<float>(e.button.x),
                  static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            touch(static_cast<int>(TouchPhase::Move), 0, static_cast<float>(e.motion.x),
                  static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            touch(static_cast<int>(TouchPhase::Up), 0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers come in 0..1 of the window; the frame is in output pixels.
            const Size f = director_.getFrameSize();
            const Vec2 px{e.tfinger.x * f.width, e.tfinger.y * f.height};
            const Vec2 p = director_.pixelToDesign(px.x, px.y);
            const int id = fingerTouchId(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) director_.setMenuFocusShown(false);
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Down
                                     : e.type == SDL_FINGERUP ? TouchPhase::Up
                                                              : TouchPhase::Move;
            director_.queueTouch(phase, id, p);
            if (onTouch) onTouch(static_cast<int>(phase), id, p.x, p.y);
            break;
        }
        default:
            break;
    }
    return true;
}

}  // namespace eng
