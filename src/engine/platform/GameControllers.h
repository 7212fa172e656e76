#pragma once
// Game controllers (SDL's GameController: any pad in its database) as the game's keys. Pads plugged in
// before or while the game runs are opened, pads pulled out closed. The A button is the finger (held while
// down), B is Back, Start is pause, and the D-pad and the left stick are the arrows: they move a menu's
// focus, and in the swiping game they swipe.
#include <SDL.h>

#include <map>

#include "engine/scene/Key.h"

namespace eng {

class Director;

class GameControllers {
public:
    explicit GameControllers(Director& director);
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    /// Handles a controller event (device added or removed, button, axis); false for any other event.
    bool handle(const SDL_Event& e);
    /// Pads open now.
    [[nodiscard]] int count() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        /// The arrow each stick axis holds down now (none: Key::Tap stands for "none").
        Key stickX = Key::Tap, stickY = Key::Tap;
        bool aDown = false;
    };
    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    void axis(Pad& pad, SDL_GameControllerAxis axis, int value);

    Director& director_;
    std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace eng
