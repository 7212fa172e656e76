#pragma once

namespace eng {

/// Keys the game understands: the desktop maps Escape, Space/Enter, the arrows and P onto them, a game
/// controller its B, A, D-pad and stick, and Start.
enum class Key { Back, Tap, Left, Right, Up, Down, Pause };

}  // namespace eng
