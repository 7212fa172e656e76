#pragma once
// The text of the settings file: KEY=value lines read back from whatever an editor, a sync tool or a disk
// left there (large files, CR-only line ends, UTF-16 text, damaged lines), written as UTF-8 with one line
// per key, and the values of two copies of the program on one folder combined key by key.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

/// How a save combines a key that another copy of the program may have saved since this copy read it.
enum class KeyRule {
    Latest,    ///< the value this copy set since its last save, else the one on disk
    Highest,   ///< a count or a best that never goes down: the larger of the two; a negative value is damage
    OnceTrue,  ///< a flag that, once set, stays set: true when either copy holds true
};

namespace settings {

using Value = std::variant<bool, int>;
using Values = std::map<std::string, Value>;
using Rules = std::map<std::string, KeyRule>;

/// Read no further into a file than this: a settings file is a few hundred bytes, and good lines after
/// megabytes of junk are kept.
constexpr size_t kMaxReadBytes = 16u << 20;
/// A longer line is skipped as damage, without being kept in memory.
constexpr size_t kMaxLineBytes = 4096;
/// Keys without a rule beyond this many are damage (a file of 100,000 unknown keys is not worth saving).
constexpr size_t kMaxFreeKeys = 256;

/// True for plain identifiers: one or more of [A-Za-z0-9_].
[[nodiscard]] bool validKey(std::string_view key);

/// Parses the bytes of a settings file into `out`, keeping every good line; returns one reason per bad
/// line (empty when all of it is good). Reads UTF-8 with or without a byte-order mark and UTF-16 of either
/// order; lines end in LF, CR LF or CR alone. The first of two lines with the same key wins.
std::vector<std::string> parse(std::string_view bytes, const Rules& rules, Values& out);

/// What reading a settings file found.
struct FileRead {
    bool missing = false;          ///< no file there (or a link to nothing): every key reads its default
    std::string unreadable;        ///< why nothing could be read (not a regular file, an error); "" when read
    std::vector<std::string> bad;  ///< the damaged lines, and a note when the file was longer than read
    Values values;                 ///< every good line
};
/// Reads at most kMaxReadBytes of `file` (following links) without ever blocking on it: only a regular
/// file is read, never a FIFO or a device.
[[nodiscard]] FileRead readFile(const std::filesystem::path& file, const Rules& rules);

/// The file's text: one KEY=value line per key, in key order.
[[nodiscard]] std::string text(const Values& values);

/// What a save writes when `disk` holds the values another copy saved: `ours` combined with them key by
/// key by each key's rule (Latest for keys without one); `changed` are the keys this copy set since its
/// last save.
[[nodiscard]] Values merge(const Values& ours, const std::set<std::string>& changed, const Values& disk,
                           const Rules& rules);

}  // namespace settings
}  // namespace eng
