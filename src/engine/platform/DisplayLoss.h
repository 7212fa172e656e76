#pragma once
// A window's display can go away under the game (an X server ended, a remote session dropped). The
// windowing library then ends the process from inside a call of the frame loop, with exit handlers running
// while the game's threads still work; this leaves instead: settings saved, one line naming the display,
// exit code 1.

namespace eng {

/// Exit code of a game whose display went away.
constexpr int kLostDisplayExitCode = 1;

/// Takes over what happens when the display of the window just opened goes away (X11 only; elsewhere
/// nothing changes). Call once the window exists.
void leaveCleanlyWhenTheDisplayGoes();

}  // namespace eng
