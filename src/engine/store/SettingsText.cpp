/*
 * Reads, writes and combines settings held as KEY=value lines. readFile loads the bytes and passes
 * them to parse, which converts them to UTF-8, splits them into lines and collects the good ones
 * in a map and a reason for each bad one. text turns such a map back into lines, and merge joins
 * two maps by the rule of each key. Nothing is kept between calls, and problems are returned to
 * the caller rather than logged. Locking and replacing the file are left to the caller.
 */
#include "engine/store/SettingsText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace eng::settings {
namespace fs = std::filesystem;

namespace {

// The lead byte gives the length, each following byte adds six bits, and the finished code point
// is then checked. C3 A9 starts with 3 and becomes (3 << 6) | 0x29 = 0xE9. Lead bytes C0 and C1
// could only start overlong two-byte forms, so the range test already refuses them.
bool isUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07u;
        } else
            return false;
        if (i + extra >= s.size()) return false;  // cut off in the middle of a character
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0u) != 0x80u) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not text.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// The result is a view into the caller's text and lives no longer than it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Writes the lead byte and then six bits per byte: U+20AC becomes E2 82 AC. Surrogates are not
// checked here; fromUtf16 replaces them beforehand.
void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16 text (as some editors save) in UTF-8; a lone surrogate becomes U+FFFD, which no key or value holds.
std::string fromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2);
    // Reads bytes i and i + 1, so both must lie inside the text; the conditions below see to that.
    auto unit = [&](size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    // An odd byte at the end is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned u = static_cast<unsigned>(unit(i));
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const unsigned low = static_cast<unsigned>(unit(i + 2));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half of the pair carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600.
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                // Together with the loop's own step this passes both units of the pair.
                i += 2;
                continue;
            }
        }
        appendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
    }
    return out;
}

// The file's text as UTF-8: a byte-order mark says UTF-16 of either order (or UTF-8), and so does ASCII text
// with every other byte NUL.
std::string_view asUtf8(std::string_view bytes, std::string& converted) {
    // The result points into either `bytes` or `converted`, so both must outlive it.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return bytes.substr(3);
    const bool le = bytes.substr(0, 2) == "\xFF\xFE", be = bytes.substr(0, 2) == "\xFE\xFF";
    if (le || be) {
        converted = fromUtf16(bytes.substr(2), be);
        return converted;
    }
    // Without a mark the first two characters decide: "a=" is 61 00 3D 00 in little-endian order
    // and 00 61 00 3D in big-endian order.
    if (bytes.size() >= 4 && bytes[0] != '\0' && bytes[1] == '\0' && bytes[2] != '\0' && bytes[3] == '\0') {
        converted = fromUtf16(bytes, false);
        return converted;
    }
    if (bytes.size() >= 4 && bytes[0] == '\0' && bytes[1] != '\0' && bytes[2] == '\0' && bytes[3] != '\0') {
        converted = fromUtf16(bytes, true);
        return converted;
    }
    return bytes;
}

// Limits a quoted piece of a damaged line to 40 bytes, which keeps the reasons short.
std::string shown(std::string_view s) { return std::string(s.substr(0, 40)); }

}  // namespace

// Plain range tests do not depend on the locale. They also keep out '=', blanks and line ends, so
// text can write a key without escaping it.
bool validKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Each line passes a series of checks, and the first that fails adds a reason and moves on, so a
// bad line costs only itself. `out` need not be empty: keys already in it count as duplicates and
// towards the limit on keys without a rule.
std::vector<std::string> parse(std::string_view bytes, const Rules& rules, Values& out) {
    std::vector<std::string> bad;
    std::string converted;
    std::string_view rest = asUtf8(bytes, converted);
    size_t freeKeys = 0;
    for (const auto& entry : out) freeKeys += rules.count(entry.first) == 0;
    int lineNo = 0;
    while (!rest.empty()) {
        ++lineNo;
        // LF, CR LF and a lone CR (old editors) all end a line.
        const size_t end = rest.find_first_of("\r\n");
        std::string_view line = rest.substr(0, end);
        if (end == std::string_view::npos) {
            rest = {};
        } else {
            // CR LF is removed as one line end; taken as two, it would add an empty line and put
            // the reported line numbers out. For "a=1\r\nb=2", end is 3 and five bytes go.
            rest.remove_prefix(end + (rest.substr(end, 2) == "\r\n" ? 2 : 1));
        }
        auto where = [lineNo] { return "line " + std::to_string(lineNo); };
        if (line.size() > kMaxLineBytes) {
            bad.push_back(where() + ": longer than " + std::to_string(kMaxLineBytes) + " bytes");
            continue;
        }
        // NUL passes as valid UTF-8, so it needs a test of its own.
        if (line.find('\0') != std::string_view::npos) {
            bad.push_back(where() + ": binary data (NUL bytes)");
            continue;
        }
        if (!isUtf8(line)) {
            bad.push_back(where() + ": not UTF-8 text");
            continue;
        }
        line = trim(line);
        if (line.empty()) continue;
        // The first '=' splits the line; a second one stays in the value, which then fails as a
        // number.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            bad.push_back(where() + ": no '=' in \"" + shown(line) + "\"");
            continue;
        }
        const std::string key(trim(line.substr(0, eq)));
        const std::string_view value = trim(line.substr(eq + 1));
        if (!validKey(key)) {
            bad.push_back(where() + ": bad key \"" + shown(key) + "\"");
            continue;
        }
        // Only lines with a good value are stored, so a damaged first line does not block a later
        // good one for the same key.
        if (out.count(key) != 0) {
            bad.push_back(where() + ": key " + key + " appears twice");
            continue;
        }
        const auto rule = rules.find(key);
        // Keys with a rule are exempt, so unknown keys ahead of them cannot crowd them out.
        if (rule == rules.end() && freeKeys >= kMaxFreeKeys) {
            bad.push_back(where() + ": key " + shown(key) + " is one too many (more than " +
                          std::to_string(kMaxFreeKeys) + " unknown keys)");
            continue;
        }
        Value parsed;
        if (value == "true") {
            parsed = true;
        } else if (value == "false") {
            parsed = false;
        } else {
            int n = 0;
            const char* last = value.data() + value.size();
            // Leading blanks were trimmed, and from_chars accepts no '+'. "12x" stops before the
            // end and a number too large for int sets ec, so both are refused. "1" is the integer
            // 1, not true.
            const auto [stop, ec] = std::from_chars(value.data(), last, n);
            if (value.empty() || ec != std::errc() || stop != last) {
                bad.push_back(where() + ": value of " + key + " is neither true/false nor an integer in range: \"" +
                              shown(value) + "\"");
                continue;
            }
            if (n < 0 && rule != rules.end() && rule->second == KeyRule::Highest) {
                bad.push_back(where() + ": " + key + " cannot be negative (" + std::to_string(n) + ")");
                continue;
            }
            parsed = n;
        }
        // Adds 1 for a key without a rule and 0 otherwise.
        freeKeys += rule == rules.end();
        out.emplace(key, parsed);
    }
    return bad;
}

// Ends in one of three ways: `missing` is set, `unreadable` holds a reason, or the bytes were read
// and parse filled `values` and `bad`.
FileRead readFile(const fs::path& file, const Rules& rules) {
    FileRead result;
    // Without O_NONBLOCK opening a FIFO waits for a writer that never comes.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {  // no file, or no folder for it yet
            result.missing = true;
        } else {
            result.unreadable = std::strerror(errno);
        }
        return result;
    }
    struct stat st {};
    // Asking the open descriptor, not the path, means the file checked is the one read, even if
    // the name is replaced in between.
    if (::fstat(fd, &st) != 0) {
        result.unreadable = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        result.unreadable = S_ISFIFO(st.st_mode)  ? "a FIFO, not a regular file"
                            : S_ISDIR(st.st_mode) ? "a folder, not a regular file"
                                                  : "not a regular file";
    }
    std::string bytes;
    char buf[64 * 1024];
    // A reason set above skips the loop, so every path after a successful open reaches the same
    // close.
    while (result.unreadable.empty() && bytes.size() < kMaxReadBytes) {
        // The smaller size stops `bytes` from growing past kMaxReadBytes.
        const ssize_t got = ::read(fd, buf, std::min(sizeof buf, kMaxReadBytes - bytes.size()));
        if (got < 0) {
            // A signal interrupted the call before it read anything, so it is simply repeated.
            if (errno == EINTR) continue;
            result.unreadable = std::strerror(errno);
            break;
        }
        if (got == 0) break;
        bytes.append(buf, static_cast<size_t>(got));
    }
    ::close(fd);
    // After a read error the part already read is not parsed, and `values` stays empty.
    if (!result.unreadable.empty()) return result;
    result.bad = parse(bytes, rules, result.values);
    // A file of exactly 16,777,216 bytes also fills the limit but was read whole, so its size
    // decides whether the note is added.
    if (bytes.size() >= kMaxReadBytes && st.st_size > static_cast<off_t>(kMaxReadBytes))
        result.bad.push_back("only the first " + std::to_string(kMaxReadBytes) + " of its " +
                             std::to_string(st.st_size) + " bytes read");
    return result;
}

// The map is sorted, so equal values give equal text, such as "a=12" and then "b=true". An empty
// map gives an empty string.
std::string text(const Values& values) {
    std::string out;
    for (const auto& [key, value] : values) {
        out += key;
        out += '=';
        if (const bool* b = std::get_if<bool>(&value)) {
            out += *b ? "true" : "false";
        } else {
            out += std::to_string(std::get<int>(value));
        }
        out += '\n';
    }
    return out;
}

// Starts from the disk values, so keys that only the other copy holds survive, and then works
// through ours.
Values merge(const Values& ours, const std::set<std::string>& changed, const Values& disk, const Rules& rules) {
    Values merged = disk;
    for (const auto& [key, value] : ours) {
        // try_emplace leaves an existing entry alone. A key found only in ours is added as it is,
        // whether or not it is in `changed`.
        auto [at, fresh] = merged.try_emplace(key, value);
        if (fresh) continue;
        Value& theirs = at->second;
        const auto rule = rules.find(key);
        switch (rule == rules.end() ? KeyRule::Latest : rule->second) {
            case KeyRule::Latest:
                // If the disk holds 7 and ours is an older 5, 7 stays; if this copy has set 6
                // since its last save, 6 wins.
                if (changed.count(key) != 0) theirs = value;
                break;
            case KeyRule::Highest: {
                const int* mine = std::get_if<int>(&value);
                const int* other = std::get_if<int>(&theirs);
                // Ours 12 against 9 on disk gives 12, and 5 against 9 leaves 9. An integer also
                // replaces a bool on disk, while a bool of ours changes nothing.
                if (mine && (!other || *mine > *other)) theirs = value;
                break;
            }
            case KeyRule::OnceTrue: {
                const bool* mine = std::get_if<bool>(&value);
                const bool* other = std::get_if<bool>(&theirs);
                // Our true replaces false, but our false replaces only a disk value that is not a
                // bool, so a true on disk stays.
                if (mine && (!other || *mine)) theirs = value;
                break;
            }
        }
    }
    return merged;
}

}  // namespace eng::settings
