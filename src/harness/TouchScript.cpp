/*
 * Turns the text of a touch script into a list of touches, and a single touch back into a line of
 * that text. Reading by path only opens the file and hands the stream to the parser. The parser
 * stops at the first bad line, so a caller gets the whole script or none of it. Writer and reader
 * share the four phase words and the rule that a missing finger id means 0.
 */
#include "harness/TouchScript.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace octotap {

std::optional<std::vector<ScriptedTouch>> readTouchScript(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    return parseTouchScript(in, path, error);
}

std::optional<std::vector<ScriptedTouch>> parseTouchScript(std::istream& in, const std::string& path,
                                                           std::string& error) {
    std::vector<ScriptedTouch> out;
    std::string line;
    int lineNo = 0;
    int previousLineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Cut before the fields are read, so a line holding only a comment counts as blank below.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::string word;
        ScriptedTouch t;
        if (!(ls >> t.frame)) {
            if (ls.eof() && line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank line
            error = path + ":" + std::to_string(lineNo) + ": expected 'FRAME down|move|up|cancel X Y'";
            return std::nullopt;
        }
        if (!(ls >> word >> t.x >> t.y) || t.frame < 1 || !std::isfinite(t.x) || !std::isfinite(t.y)) {
            error = path + ":" + std::to_string(lineNo) + ": expected 'FRAME down|move|up|cancel X Y' with FRAME >= 1";
            return std::nullopt;
        }
        if (word == "down")
            t.phase = 0;
        else if (word == "move")
            t.phase = 1;
        else if (word == "up")
            t.phase = 2;
        else if (word == "cancel")
            t.phase = 3;
        else {
            error = path + ":" + std::to_string(lineNo) + ": '" + word + "' is not down, move, up or cancel";
            return std::nullopt;
        }
        if (!(ls >> t.id)) t.id = 0;
        std::string extra;
        // A missing or non-numeric id leaves the stream failed; without clear() the leftover text
        // could not be read. "5 down 10 20 1.5" gives id 1, then ".5" is refused.
        if (ls.clear(), ls >> extra) {
            error = path + ":" + std::to_string(lineNo) + ": unexpected '" + extra + "'";
            return std::nullopt;
        }
        // The player replays events frame by frame: one that goes back in time would wait for ever.
        if (!out.empty() && t.frame < out.back().frame) {
            error = path + ":" + std::to_string(lineNo) + ": frame " + std::to_string(t.frame) + " comes after frame " +
                    std::to_string(out.back().frame) + " of line " + std::to_string(previousLineNo) +
                    "; lines go in frame order";
            return std::nullopt;
        }
        // Blank lines are skipped, so the previous touch can stand several lines up.
        previousLineNo = lineNo;
        out.push_back(t);
    }
    return out;
}

// Nine significant digits bring a float back unchanged when the line is read again. The mask keeps
// the index within the four names whatever phase holds.
std::string formatTouch(const ScriptedTouch& t) {
    static const char* names[] = {"down", "move", "up", "cancel"};
    char buf[128];
    if (t.id == 0)
        std::snprintf(buf, sizeof buf, "%lld %s %.9g %.9g", t.frame, names[t.phase & 3], static_cast<double>(t.x),
                      static_cast<double>(t.y));
    else
        std::snprintf(buf, sizeof buf, "%lld %s %.9g %.9g %d", t.frame, names[t.phase & 3], static_cast<double>(t.x),
                      static_cast<double>(t.y), t.id);
    return buf;
}

}  // namespace octotap
