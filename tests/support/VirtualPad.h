#pragma once
// A game controller that exists only in SDL (its virtual joystick), plugged into the window's events as a
// real pad would be: pressing the game's keys on it sends SDL's controller events through WindowEvents.
#include <SDL.h>

#include <memory>

#include "engine/platform/Application.h"
#include "engine/platform/WindowEvents.h"
#include "engine/scene/Director.h"
#include "engine/scene/Key.h"

class VirtualPad {
public:
    explicit VirtualPad(eng::Application& app)
        : events_(std::make_unique<eng::WindowEvents>(app, eng::Director::instance(), nullptr, nullptr)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        inited_ = true;
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device_ < 0) return;
        joystick_ = SDL_JoystickOpen(device_);
        pump();  // the pad's arrival
    }
    ~VirtualPad() {
        unplug();
        events_.reset();
        if (inited_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    /// True when the pad was made and the game opened it.
    [[nodiscard]] bool plugged() const { return joystick_ && events_->controllerCount() == 1; }
    [[nodiscard]] eng::WindowEvents& events() { return *events_; }

    void setButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
        pump();
    }
    void setAxis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
        pump();
    }
    /// The button standing for a key, pressed or let go.
    void hold(eng::Key key, bool down) { setButton(button(key), down); }
    void unplug() {
        if (joystick_) SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        device_ = -1;
        pump();
    }

private:
    static SDL_GameControllerButton button(eng::Key key) {
        switch (key) {
            case eng::Key::Tap:
                return SDL_CONTROLLER_BUTTON_A;
            case eng::Key::Back:
                return SDL_CONTROLLER_BUTTON_B;
            case eng::Key::Pause:
                return SDL_CONTROLLER_BUTTON_START;
            case eng::Key::Left:
                return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
            case eng::Key::Right:
                return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
            case eng::Key::Up:
                return SDL_CONTROLLER_BUTTON_DPAD_UP;
            case eng::Key::Down:
                return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        }
        return SDL_CONTROLLER_BUTTON_INVALID;
    }
    void pump() {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0)
            events_->handle(e);
        SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
    }

    std::unique_ptr<eng::WindowEvents> events_;
    bool inited_ = false;
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};
