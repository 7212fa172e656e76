#include "engine/store/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/store/SettingsText.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {
constexpr eng::LogTag kLog{"settings"};
}  // namespace

namespace eng {
namespace fs = std::filesystem;

namespace {

// The first few reasons, and how many more: a junk file can have thousands of bad lines.
std::string joined(const std::vector<std::string>& parts) {
    constexpr size_t kShown = 5;
    std::string all;
    for (size_t i = 0; i < parts.size() && i < kShown; ++i) all += (all.empty() ? "" : "; ") + parts[i];
    if (parts.size() > kShown) all += "; and " + std::to_string(parts.size() - kShown) + " more";
    return all;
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

// Holds an exclusive lock on a folder while it lives (released when its descriptor closes), so that two
// copies of the game on one folder read, combine and replace the settings file one after the other.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder) {
#ifndef __EMSCRIPTEN__
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
#else
        (void)folder;
#endif
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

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
    // The folder a link points into is not made here: a synced folder that is not mounted stays so, and the
    // values stay in memory (the failed save is logged).
    std::error_code ec;
    if (target == shownAs) fs::create_directories(folder, ec);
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

}  // namespace

UserDefault& UserDefault::instance() {
    static UserDefault* store = new UserDefault();  // never destroyed: usable from other statics' destructors
    return *store;
}

bool UserDefault::isValidKey(const std::string& key) { return settings::validKey(key); }

void UserDefault::setKeyRule(const std::string& key, KeyRule rule) {
    std::lock_guard lock(mutex_);
    rules_[key] = rule;
    // A store opened before the rule came keeps no value the rule calls damage.
    const auto it = values_.find(key);
    const int* n = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    if (rule == KeyRule::Highest && n && *n < 0) {
        log(kLog, "settings file %s: %s cannot be negative (%d); it reads its default", file_.c_str(), key.c_str(), *n);
        values_.erase(it);
    }
}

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
    settings::FileRead read = settings::readFile(file, rules_);
    if (read.missing) {
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(file, ec)))
            log(kLog,
                "settings file %s is a link to %s, which is not there (a folder not mounted?); starting from "
                "defaults, and saves go through the link",
                file.c_str(), linkTarget(file).c_str());
        return true;  // a fresh store: every key reads its default
    }
    if (!read.unreadable.empty()) {
        log(kLog, "settings file %s is unreadable (%s); starting from defaults", file.c_str(), read.unreadable.c_str());
        keepAsideLocked();
        return false;
    }
    values_ = std::move(read.values);
    const std::vector<std::string>& bad = read.bad;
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
    if (!settings::validKey(key)) {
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
    if (!settings::validKey(key)) {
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
    snapshot = Snapshot{file_, values_, unsaved_, rules_, {}, changes_};
    return true;
}

bool UserDefault::recordWriteLocked(const Snapshot& snapshot, bool written) {
    if (written) ++filesWritten_;
    if (written && snapshot.file == file_) {
        // What another copy saved comes into memory too, for every key not changed since the snapshot.
        for (const auto& [key, value] : snapshot.merged) {
            const auto before = snapshot.values.find(key);
            const auto now = values_.find(key);
            const bool unchanged = before == snapshot.values.end()
                                       ? now == values_.end()
                                       : now != values_.end() && now->second == before->second;
            if (unchanged) values_[key] = value;
        }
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
    return recordWriteLocked(snapshot, writeSnapshot(snapshot));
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
    const bool written = writeSnapshot(snapshot);
    std::lock_guard lock(mutex_);
    return recordWriteLocked(snapshot, written);
}

bool UserDefault::writeSnapshot(Snapshot& snapshot) {
    // Another copy of the game on this folder may have saved since this one read the file: its values are
    // read under the folder's lock and combined with these, so neither copy's records are lost.
    const fs::path target = linkTarget(snapshot.file);
    FolderLock lock(folderOf(target));
    const settings::FileRead disk = settings::readFile(snapshot.file, snapshot.rules);
    snapshot.merged = settings::merge(snapshot.values, snapshot.changed, disk.values, snapshot.rules);
    return replaceDurably(snapshot.file, settings::text(snapshot.merged));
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
