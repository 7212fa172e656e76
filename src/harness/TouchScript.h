#pragma once
// Touch scripts: one event per line, "FRAME down|move|up|cancel X Y" (design units, frame numbers from 1),
// optionally "FRAME down|move|up|cancel X Y ID" for more fingers; '#' starts a comment. Lines go in frame order.
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace octotap {

struct ScriptedTouch {
    long long frame = 1;
    int phase = 0;  ///< eng::TouchPhase as int: 0 down, 1 move, 2 up
    int id = 0;
    float x = 0, y = 0;
};

/// Reads a script. On a bad file or line returns nullopt and sets error to "FILE:LINE: what is wrong".
std::optional<std::vector<ScriptedTouch>> readTouchScript(const std::string& path, std::string& error);
/// The same for a script already open; path only names it in the error.
std::optional<std::vector<ScriptedTouch>> parseTouchScript(std::istream& in, const std::string& path,
                                                           std::string& error);
/// One line of the format.
std::string formatTouch(const ScriptedTouch& t);

}  // namespace octotap
