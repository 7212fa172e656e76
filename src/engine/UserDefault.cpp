#include "engine/UserDefault.h"

#include "engine/Log.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr eng::LogTag kLog{"settings"};
}  // namespace

namespace eng {
namespace fs = std::filesystem;

namespace {

// Far above any real settings file; a bigger file is junk and is not read into memory whole.
constexpr size_t kMaxFileBytes = 1 << 20;

bool isUtf8(const std::string& s) {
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

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool validKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Parses the file line by line into `out`, keeping every good line; returns one reason per bad line
// (empty when the whole file is good). The first of two lines with the same key wins: the game writes each
// key once, so a second copy is damage.
template <typename Map>
std::vector<std::string> parseStore(const std::string& text, Map& out) {
    std::vector<std::string> bad;
    std::string_view rest(text);
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);  // a text editor's byte-order mark
    int lineNo = 0;
    while (!rest.empty()) {
        ++lineNo;
        const size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        const std::string where = "line " + std::to_string(lineNo);
        if (line.find('\0') != std::string_view::npos) {
            bad.push_back(where + ": binary data (NUL bytes)");
            continue;
        }
        if (!isUtf8(std::string(line))) {
            bad.push_back(where + ": not UTF-8 text");
            continue;
        }
        line = trim(line);
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            bad.push_back(where + ": no '=' in \"" + std::string(line.substr(0, 40)) + "\"");
            continue;
        }
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        if (!validKey(key)) {
            bad.push_back(where + ": bad key \"" + std::string(key.substr(0, 40)) + "\"");
            continue;
        }
        if (out.count(std::string(key)) != 0) {
            bad.push_back(where + ": key " + std::string(key) + " appears twice");
            continue;
        }
        if (value == "true") {
            out.emplace(std::string(key), true);
        } else if (value == "false") {
            out.emplace(std::string(key), false);
        } else {
            int n = 0;
            const char* first = value.data();
            const char* last = value.data() + value.size();
            const auto [end, ec] = std::from_chars(first, last, n);
            if (value.empty() || ec != std::errc() || end != last) {
                bad.push_back(where + ": value of " + std::string(key) +
                              " is neither true/false nor an integer in range: \"" + std::string(value.substr(0, 40)) +
                              "\"");
                continue;
            }
            out.emplace(std::string(key), n);
        }
    }
    return bad;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string all;
    for (const std::string& p : parts) all += (all.empty() ? "" : "; ") + p;
    return all;
}

// Reads at most kMaxFileBytes; returns "" or the reason it failed.
std::string readWhole(const fs::path& file, std::string& out) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "not a regular file";
    }
    std::string reason;
    char buf[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0) {
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            break;
        }
        if (got == 0) break;
        if (out.size() + static_cast<size_t>(got) > kMaxFileBytes) {
            reason = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
            break;
        }
        out.append(buf, static_cast<size_t>(got));
    }
    ::close(fd);
    return reason;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// The file a chain of symbolic links at `file` ends in (the file itself when it is not a link).
fs::path linkTarget(const fs::path& file) {
    fs::path at = file;
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec)) || ec) return at;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) return at;
        at = next.is_absolute() ? next : folderOf(at) / next;
    }
    return at;  // a loop of links: the rename will report it
}

// Removes the temporary files that copies of the game killed in the middle of a write left beside `file`
// (the store link's target); a live copy's file is left alone.
void removeStaleTemps(const fs::path& file) {
    const fs::path target = linkTarget(file);
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
        std::error_code rm;
        fs::remove(it->path(), rm);
    }
}

// Creates "<file>.tmp-<pid>-<n>" exclusively beside `file`; returns its descriptor (or -1 with errno set)
// and its name in `temp`.
int createUniqueTemp(const fs::path& file, fs::path& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = file;
        temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Replaces `target` (the store's file, `shownAs` in log lines) by a file holding `text`: a new temporary file
// beside it, fsync, rename over it, fsync of the folder. True when all of it succeeded.
bool replaceDurably(const fs::path& shownAs, const std::string& text) {
    // A settings file that is a symbolic link (kept in a synced folder, say) is written through to its
    // target, so the link survives the replace.
    const fs::path target = linkTarget(shownAs);
    const fs::path folder = folderOf(target);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Each write has a temporary file of its own, created exclusively: two copies of the game on one
    // folder never write into each other's file, and the last complete write wins.
    fs::path temp;
    const int fd = createUniqueTemp(target, temp);

    auto fail = [&](const char* step, int err, bool removeTemp) {
        log(kLog, "cannot save settings to %s: %s failed: %s", shownAs.c_str(), step, std::strerror(err));
        if (removeTemp) ::unlink(temp.c_str());
        return false;
    };

    // The old file stays intact until the rename, and rename within one folder is atomic: a crash at
    // any point leaves either the old or the new complete file.
    if (fd < 0) return fail("creating the temporary file", errno, false);
    if (!writeAll(fd, text)) {
        const int err = errno;
        ::close(fd);
        return fail("writing", err, true);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("fsync", err, true);
    }
    if (::close(fd) != 0) return fail("closing", errno, true);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("renaming the temporary file", errno, true);
#ifdef __EMSCRIPTEN__
    // The browser's files live in memory: the page copies the settings folder to its IndexedDB store now.
    MAIN_THREAD_EM_ASM(if (Module.persistSettings) Module.persistSettings(););
#endif

    // Without this the rename itself may not survive a power cut.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return fail("opening the folder for fsync", errno, false);
    const int syncResult = ::fsync(dirFd);
    const int syncErr = errno;
    ::close(dirFd);
    // Some file systems cannot fsync a folder (EINVAL); the rename is as safe there as it gets.
    if (syncResult != 0 && syncErr != EINVAL) return fail("fsync of the folder", syncErr, false);
    return true;
}

std::string storeText(const std::map<std::string, std::variant<bool, int>>& values) {
    std::string text;
    for (const auto& [key, value] : values) {
        text += key;
        text += '=';
        if (const bool* b = std::get_if<bool>(&value)) {
            text += *b ? "true" : "false";
        } else {
            text += std::to_string(std::get<int>(value));
        }
        text += '\n';
    }
    return text;
}

}  // namespace

UserDefault& UserDefault::instance() {
    static UserDefault* store = new UserDefault();  // never destroyed: usable from other statics' destructors
    return *store;
}

bool UserDefault::isValidKey(const std::string& key) { return validKey(key); }

fs::path UserDefault::defaultDataDir() {
    if (const char* env = std::getenv("OCTOTAP_DATA_DIR"); env != nullptr && env[0] != '\0') return fs::path(env);
    char* pref = SDL_GetPrefPath("octotap", "octotap");
    if (pref == nullptr) {
        log(kLog, "no per-user settings folder (%s); settings will not be saved unless OCTOTAP_DATA_DIR is set",
            SDL_GetError());
        return {};
    }
    fs::path dir;
    try {
        dir = fs::path(pref);
    } catch (...) {}
    SDL_free(pref);
    return dir;
}

void UserDefault::ensureOpenLocked() {
    if (opened_) return;
    const fs::path dir = defaultDataDir();
    if (dir.empty()) {
        opened_ = true;  // memory only; flush() reports why it cannot save
        return;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) log(kLog, "cannot create settings folder %s: %s", dir.c_str(), ec.message().c_str());
    openLocked(dir / kFileName);
}

bool UserDefault::keepAsideLocked() {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        fs::path aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        if (::rename(file_.c_str(), aside.c_str()) == 0) {
            log(kLog, "kept the bad settings file %s as %s", file_.c_str(), aside.c_str());
            mustKeepAside_ = false;
            return true;
        }
        log(kLog, "cannot move the bad settings file %s aside to %s: %s; it will not be overwritten", file_.c_str(),
            aside.c_str(), std::strerror(errno));
        mustKeepAside_ = true;
        return false;
    }
    log(kLog, "cannot move the bad settings file %s aside: too many earlier copies; it will not be overwritten",
        file_.c_str());
    mustKeepAside_ = true;
    return false;
}

bool UserDefault::openLocked(const fs::path& file) {
    opened_ = true;
    file_ = file;
    values_.clear();
    savedChanges_ = changes_;  // nothing of the new file is waiting to be saved
    unsaved_.clear();
    savesDone_ = savesAsked_;
    onDisk_ = false;
    mustKeepAside_ = false;

    removeStaleTemps(file);
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(file, ec);
    if (st.type() == fs::file_type::not_found) return true;  // a fresh store: every key reads its default

    std::string text;
    if (const std::string reason = ec ? ec.message() : readWhole(file, text); !reason.empty()) {
        log(kLog, "settings file %s is unreadable (%s); starting from defaults", file.c_str(), reason.c_str());
        keepAsideLocked();
        return false;
    }
    decltype(values_) parsed;
    const std::vector<std::string> bad = parseStore(text, parsed);
    values_ = std::move(parsed);
    if (bad.empty()) {
        onDisk_ = true;
        return true;
    }
    // One damaged line must not cost the player every other record: keep the good lines, keep the file
    // aside for a person to look at, and write the good values back at once so they survive the next start.
    log(kLog, "settings file %s is corrupt (%s); kept its %zu good value(s), the rest start from defaults",
        file.c_str(), joined(bad).c_str(), values_.size());
    if (keepAsideLocked() && !values_.empty()) {
        ++changes_;
        flushLocked();
    }
    return false;
}

bool UserDefault::setFilePath(const fs::path& file) {
    try {
        waitForWrites();  // saves handed over for the old file go there
        std::lock_guard write(writeMutex_);
        std::lock_guard lock(mutex_);
        if (opened_ && changes_ != savedChanges_) flushLocked();
        return openLocked(file);
    } catch (...) {
        log(kLog, "cannot open settings file %s", file.c_str());
        return false;
    }
}

bool UserDefault::setDataDir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) log(kLog, "cannot create settings folder %s: %s", dir.c_str(), ec.message().c_str());
    return setFilePath(dir / kFileName);
}

fs::path UserDefault::filePath() {
    std::lock_guard lock(mutex_);
    ensureOpenLocked();
    return file_;
}

template <class T>
T UserDefault::getValue(const std::string& key, T def) {
    std::lock_guard lock(mutex_);
    ensureOpenLocked();
    if (!validKey(key)) {
        log(kLog, "bad key \"%s\" (use letters, digits and _)", key.c_str());
        return def;
    }
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const T* v = std::get_if<T>(&it->second);
    return v != nullptr ? *v : def;
}

bool UserDefault::getBoolForKey(const std::string& key, bool def) { return getValue<bool>(key, def); }

int UserDefault::getIntegerForKey(const std::string& key, int def) { return getValue<int>(key, def); }

void UserDefault::setLocked(const std::string& key, Value value) {
    ensureOpenLocked();
    if (!validKey(key)) {
        // Writing it would break the one-line-per-key file, so it is refused.
        log(kLog, "refusing bad key \"%s\" (use letters, digits and _)", key.c_str());
        return;
    }
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value) return;
        it->second = value;
    }
    ++changes_;
    unsaved_.insert(key);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    try {
        std::lock_guard lock(mutex_);
        setLocked(key, value);
    } catch (...) {
        log(kLog, "cannot store key %s", key.c_str());
    }
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    try {
        std::lock_guard lock(mutex_);
        setLocked(key, value);
    } catch (...) {
        log(kLog, "cannot store key %s", key.c_str());
    }
}

bool UserDefault::flush() {
    try {
        return saveLatest();
    } catch (...) {
        log(kLog, "cannot save settings to %s", file_.c_str());
        return false;
    }
}

bool UserDefault::takeSnapshotLocked(Snapshot& snapshot, bool& done) {
    done = false;
    if (file_.empty()) {
        log(kLog, "cannot save settings: no settings folder (set OCTOTAP_DATA_DIR or choose a data folder)");
        return false;
    }
    if (onDisk_ && savedChanges_ == changes_) {
        done = true;
        return false;
    }
    if (mustKeepAside_ && !keepAsideLocked()) {
        log(kLog, "not saving settings to %s: the bad file there could not be moved aside", file_.c_str());
        return false;
    }
    snapshot = Snapshot{file_, storeText(values_), changes_};
    return true;
}

bool UserDefault::recordWriteLocked(const Snapshot& snapshot, bool written) {
    if (written) ++filesWritten_;
    if (written && snapshot.file == file_) {
        onDisk_ = true;
        savedChanges_ = snapshot.changes;
        if (savedChanges_ == changes_) unsaved_.clear();
    } else if (!written && !unsaved_.empty()) {
        // The reason is logged; this names what stays in memory only, until a later save succeeds.
        std::string keys;
        for (const std::string& key : unsaved_) keys += (keys.empty() ? "" : ", ") + key;
        log(kLog, "%s %s not saved yet to %s", keys.c_str(), unsaved_.size() == 1 ? "is" : "are",
            snapshot.file.c_str());
    }
    return written;
}

bool UserDefault::flushLocked() {
    Snapshot snapshot;
    bool done = false;
    if (!takeSnapshotLocked(snapshot, done)) return done;
    return recordWriteLocked(snapshot, replaceDurably(snapshot.file, snapshot.text));
}

bool UserDefault::saveLatest() {
    // The values are taken after the previous save ended, so saves reach the disk in the order of their values.
    std::lock_guard write(writeMutex_);
    Snapshot snapshot;
    {
        std::lock_guard lock(mutex_);
        ensureOpenLocked();
        bool done = false;
        if (!takeSnapshotLocked(snapshot, done)) return done;
    }
    const bool written = replaceDurably(snapshot.file, snapshot.text);
    std::lock_guard lock(mutex_);
    return recordWriteLocked(snapshot, written);
}

void UserDefault::flushInBackground() {
#ifdef __EMSCRIPTEN__
    (void)flush();  // no threads in the browser build; a failure is logged
#else
    bool saveHere = false;
    try {
        std::lock_guard lock(mutex_);
        ensureOpenLocked();
        if (!writer_) {
            static const bool forkHandled = [] {
                // A child forked while the writer holds a lock would wait on it forever, and has no writer.
                pthread_atfork(
                    [] {
                        UserDefault& s = instance();
                        s.writeMutex_.lock();
                        s.mutex_.lock();
                    },
                    [] {
                        UserDefault& s = instance();
                        s.mutex_.unlock();
                        s.writeMutex_.unlock();
                    },
                    [] { instance().forgetWriterAfterFork(); });
                return true;
            }();
            (void)forkHandled;
            writerStop_ = false;
            writer_ = SDL_CreateThread(runWriter, "settings", this);
            if (!writer_) {
                log(kLog, "no writer thread (%s); saving on the calling thread", SDL_GetError());
                saveHere = true;
            }
        }
        if (!saveHere) {
            ++savesAsked_;
            writerWake_.notify_all();
        }
    } catch (...) {
        log(kLog, "cannot hand the values to the writer thread; saving on the calling thread");
        saveHere = true;
    }
    if (saveHere) (void)flush();  // a failure is logged
#endif
}

void UserDefault::forgetWriterAfterFork() {
    mutex_.unlock();
    writeMutex_.unlock();
    writer_ = nullptr;
    writerStop_ = false;
    savesDone_ = savesAsked_;
}

int UserDefault::runWriter(void* store) {
    static_cast<UserDefault*>(store)->writerLoop();
    return 0;
}

void UserDefault::writerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        writerWake_.wait(lock, [this] { return savesAsked_ != savesDone_ || writerStop_; });
        if (savesAsked_ == savesDone_) return;  // asked to stop, nothing left to save
        // Every save asked for so far is served by one save of the values as they are now.
        const uint64_t asked = savesAsked_;
        lock.unlock();
        try {
            saveLatest();
        } catch (...) {
            log(kLog, "cannot save settings: out of memory");
        }
        lock.lock();
        savesDone_ = asked;
        writerWake_.notify_all();
    }
}

uint64_t UserDefault::filesWritten() {
    std::lock_guard lock(mutex_);
    return filesWritten_;
}

void UserDefault::waitForWrites() {
    std::unique_lock lock(mutex_);
    const uint64_t asked = savesAsked_;
    writerWake_.wait(lock, [&] { return !writer_ || savesDone_ >= asked; });
}

bool UserDefault::finishWrites() {
    SDL_Thread* writer = nullptr;
    {
        std::lock_guard lock(mutex_);
        writer = writer_;
        writerStop_ = true;
        writerWake_.notify_all();
    }
    // The writer saves what it was handed before it ends.
    if (writer) SDL_WaitThread(writer, nullptr);
    {
        std::lock_guard lock(mutex_);
        if (writer_ == writer) writer_ = nullptr;
        writerStop_ = false;
        writerWake_.notify_all();
        if (!opened_ || changes_ == savedChanges_) return true;  // nothing waits to be saved
    }
    return flush();  // values set without a save too, so nothing is lost at the end
}

}  // namespace eng
