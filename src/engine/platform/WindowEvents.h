#pragma once
// What a desktop window's events mean to the game: mouse and fingers are touches, the keys are those of a
// one-touch game or move a menu's focus (a game controller's buttons too), size changes reach the director, and the
// window being hidden, minimised or left for another one sends the app to the background (the frame loop and the music
// pause, as on a phone).
#include <SDL.h>

#include <functional>
#include <utility>

#include "engine/platform/GameControllers.h"

namespace eng {

class Application;
class Director;

class WindowEvents {
public:
    /// window and renderer may be null (tests): then pixels are window coordinates and F11 does nothing.
    /// Tells the director which touches are still down while it lives.
    WindowEvents(Application& app, Director& director, SDL_Window* window, SDL_Renderer* renderer);
    ~WindowEvents();
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    /// Handles one event; false when it asks the program to end (the window was closed).
    bool handle(const SDL_Event& e);
    /// True while the app is in the background: hidden, minimised or without the keyboard focus.
    [[nodiscard]] bool inBackground() const { return background_; }
    /// True once after the window asked to be drawn again or the app went to the background: a loop resting in
    /// the background draws the latest picture again (with the pause panel the move to the background brought).
    [[nodiscard]] bool takeRedraw() { return std::exchange(redraw_, false); }
    /// Game controllers open now.
    [[nodiscard]] int controllerCount() const { return controllers_.count(); }
    /// Called with the new state whenever F11 switches fullscreen (to remember it).
    std::function<void(bool fullscreen)> onFullscreenChanged;
    /// Called for each touch queued from the mouse or a finger (recording), with its phase, id and place.
    std::function<void(int phase, int id, float x, float y)> onTouch;
    /// Called when the app comes back, so the time away is never handed to a frame.
    std::function<void()> onForeground;
    /// Called when the window must be drawn again although no game step is new (shown, exposed, resized).
    std::function<void()> onNeedsPresent;

private:
    void updateBackground();
    /// The window must be drawn again though no game step is new: the resting loop's redraw and onNeedsPresent.
    void needsPresent();
    void touch(int phase, int id, float windowX, float windowY);
    void syncFrameSize();

    Application& app_;
    Director& director_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool hidden_ = false, minimised_ = false, unfocused_ = false, background_ = false;
    bool mouseDown_ = false;
    bool redraw_ = false;
    GameControllers controllers_;
};

/// Touch ids: the mouse is 0, fingers from kFirstFingerTouchId, the keys from Director::kKeyTouchIdBase.
constexpr int kFirstFingerTouchId = 1;
[[nodiscard]] inline int fingerTouchId(SDL_FingerID finger) {
    return kFirstFingerTouchId + static_cast<int>(finger & 0xffff);
}

/// Switches a window between fullscreen (desktop size) and windowed.
void setWindowFullscreen(SDL_Window* window, bool fullscreen);
[[nodiscard]] bool isWindowFullscreen(SDL_Window* window);

}  // namespace eng
