/*
 * Turns SDL game controller events into key presses and releases queued on the Director. handle()
 * is the way in: device events add pads to pads_ or remove them, and button and left-stick events
 * look their pad up there by its instance id. Each pad remembers its held stick arrows and tap, so
 * that repeats are dropped and a pulled pad can let them go.
 */
#include "engine/platform/GameControllers.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {

constexpr LogTag kLog{"controller"};
// The stick presses an arrow past half its travel and lets it go under a quarter: a stick resting near the
// line does not flicker between pressed and not.
constexpr int kStickPress = 16384, kStickRelease = 8192;

// Leaves key untouched and returns false for a button the game has no use for.
bool buttonKey(Uint8 button, Key& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            key = Key::Tap;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            key = Key::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            key = Key::Pause;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = Key::Left;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = Key::Right;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = Key::Up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = Key::Down;
            return true;
        default:
            return false;
    }
}

}  // namespace

GameControllers::GameControllers(Director& director) : director_(director) {}

GameControllers::~GameControllers() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

void GameControllers::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log(kLog, "cannot open game controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    // Later events name the pad by this instance id; the device index is only good for opening it.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (pads_.count(id)) {
        // SDL counts opens of one device, so this drops the extra count and the handle in pads_
        // stays valid.
        SDL_GameControllerClose(controller);  // opened already (added twice)
        return;
    }
    pads_[id].controller = controller;
    const char* name = SDL_GameControllerName(controller);
    logDebug(kLog, "game controller in: %s", name ? name : "(no name)");
}

void GameControllers::close(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    // An arrow or the finger held on the pulled pad is let go.
    for (Key held : {it->second.stickX, it->second.stickY})
        if (held != Key::Tap) director_.queueKey(held, false);
    if (it->second.aDown) director_.queueKey(Key::Tap, false);
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
    logDebug(kLog, "game controller out");
}

void GameControllers::axis(Pad& pad, SDL_GameControllerAxis which, int value) {
    // Key::Tap in stickX or stickY stands for no arrow held on that axis.
    Key& held = which == SDL_CONTROLLER_AXIS_LEFTX ? pad.stickX : pad.stickY;
    // SDL's y axis points down.
    const Key toward =
        which == SDL_CONTROLLER_AXIS_LEFTX ? (value > 0 ? Key::Right : Key::Left) : (value > 0 ? Key::Down : Key::Up);
    const int travel = std::abs(value);
    // Release comes before press, so a jump from 20000 to -20000 on x queues Right up, then Left
    // down, in one call. Going 20000, 10000, 5000 presses Right, keeps it, then releases it.
    if (held != Key::Tap && (travel < kStickRelease || held != toward)) {
        director_.queueKey(held, false);
        held = Key::Tap;
    }
    if (held == Key::Tap && travel >= kStickPress) {
        held = toward;
        director_.queueKey(held, true);
    }
}

bool GameControllers::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL puts the device index in which; for a removed one, the
            // instance id.
            open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = pads_.find(e.cbutton.which);
            Key key{};
            // Events of unknown pads and unmapped buttons still count as handled.
            if (it == pads_.end() || !buttonKey(e.cbutton.button, key)) return true;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (key == Key::Tap) {
                // A repeated state is dropped, so each pad's taps go down and up in turn.
                if (it->second.aDown == down) return true;
                it->second.aDown = down;
            }
            director_.queueKey(key, down);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads_.find(e.caxis.which);
            const auto which = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
            // Other axes must stop here: axis() takes anything but the left x axis for the
            // vertical one.
            if (it != pads_.end() && (which == SDL_CONTROLLER_AXIS_LEFTX || which == SDL_CONTROLLER_AXIS_LEFTY))
                axis(it->second, which, e.caxis.value);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace eng
