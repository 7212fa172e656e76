#pragma once
// The persisted key-value store: boolean and integer settings kept in a small text file,
// one KEY=value line per key, replaced atomically and durably on every flush. The game's own saves go
// through a writer thread, so the fsyncs never hold up a frame.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <variant>

#include "engine/store/SettingsText.h"

struct SDL_Thread;

namespace eng {

/// Process-wide settings store; the instance lives until exit. Thread-safe; never throws.
/// Opens its default file (see defaultDataDir) on first use unless setFilePath/setDataDir came first.
class UserDefault {
public:
    /// The single instance, created on first use.
    [[nodiscard]] static UserDefault& instance();

    /// The file name used inside a data folder.
    static constexpr const char* kFileName = "settings.txt";

    /// The boolean stored under `key`, or `def` when the key is missing, holds an integer or is not a valid key.
    [[nodiscard]] bool getBoolForKey(const std::string& key, bool def);
    /// The integer stored under `key`, or `def` when the key is missing, holds a boolean or is not a valid key.
    [[nodiscard]] int getIntegerForKey(const std::string& key, int def);
    /// Stores a boolean in memory (the key takes the boolean type); call flush() to save. Bad keys are logged and
    /// ignored.
    void setBoolForKey(const std::string& key, bool value);
    /// Stores an integer in memory (the key takes the integer type); call flush() to save. Bad keys are logged and
    /// ignored.
    void setIntegerForKey(const std::string& key, int value);

    /// Saves to disk (temp file, fsync, rename, fsync folder). True when the file now holds every value;
    /// false (logged, naming the file) on failure, with nothing lost in memory. Skips the write when nothing changed.
    [[nodiscard]] bool flush();
    /// Hands the current values to the writer thread and returns at once; the file is replaced as flush()
    /// does, in the order of the calls. Saves asked for faster than the disk takes them become one save of
    /// the latest values. A failure is logged naming the file and the values stay in memory for the next
    /// save. Reads see every value at once, saved or not. Where there are no threads it saves now.
    void flushInBackground();
    /// Saves everything handed over so far (waiting for a save in progress), then ends the writer thread;
    /// a later flushInBackground starts a new one. True when the file holds every value. Call it before the
    /// program ends and when it goes to the background, where it may be killed without a word.
    bool finishWrites();
    /// Waits until the writer has taken care of every save handed to it so far (tests read the file after it).
    void waitForWrites();
    /// Files written since the program started (tests and benchmarks count the saves that were coalesced).
    [[nodiscard]] uint64_t filesWritten();

    /// Saves pending changes to the current file, then opens the store at `file` and loads it.
    /// Returns false when the file was corrupt or unreadable: it is then logged, kept aside as
    /// FILE.corrupt-N and the store starts from defaults.
    bool setFilePath(const std::filesystem::path& file);
    /// setFilePath(dir / "settings.txt"), creating `dir` when missing.
    bool setDataDir(const std::filesystem::path& dir);
    /// The file the store reads and writes (opens the default one if none was chosen yet).
    [[nodiscard]] std::filesystem::path filePath();

    /// $OCTOTAP_DATA_DIR when set, else SDL's per-user preference folder; empty when neither is available.
    [[nodiscard]] static std::filesystem::path defaultDataDir();
    /// How saves combine `key` with what another copy of the program saved to the same file meanwhile
    /// (KeyRule::Latest for keys without a rule). Set rules before the file is read: a Highest key's negative
    /// value is then a damaged line; one read before its rule came is dropped, with a log line.
    void setKeyRule(const std::string& key, KeyRule rule);

    /// True for plain identifiers: one or more of [A-Za-z0-9_].
    [[nodiscard]] static bool isValidKey(const std::string& key);

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    UserDefault() = default;
    using Value = settings::Value;

    /// What one save writes: the values as of change number `changes`, and the keys changed since the last
    /// save; `merged` is what the file got once combined with another copy's values.
    struct Snapshot {
        std::filesystem::path file;
        settings::Values values;
        std::set<std::string> changed;
        settings::Rules rules;
        settings::Values merged;
        uint64_t changes = 0;
    };

    void ensureOpenLocked();
    bool openLocked(const std::filesystem::path& file);
    /// Saves while holding mutex_ (opening and switching files, where nothing else may run between).
    bool flushLocked();
    /// Saves the latest values holding mutex_ only to take and to record them, not through the fsyncs.
    bool saveLatest();
    /// False with `done` set when no write is needed (or none is possible); else fills `snapshot`.
    bool takeSnapshotLocked(Snapshot& snapshot, bool& done);
    /// Reads the file under its folder's lock, combines it with `snapshot` and replaces it (no mutex_ needed).
    static bool writeSnapshot(Snapshot& snapshot);
    /// Records the outcome of writing `snapshot`.
    bool recordWriteLocked(const Snapshot& snapshot, bool written);
    static int runWriter(void* store);
    void writerLoop();
    void forgetWriterAfterFork();
    bool keepAsideLocked();
    void setLocked(const std::string& key, Value value);
    /// The value of key when it holds a T, else def (a bad key is logged).
    template <class T>
    T getValue(const std::string& key, T def);

    // Lock order: writeMutex_ before mutex_. mutex_ guards everything below it and is held only briefly,
    // so the game's reads and sets never wait for a disk.
    std::mutex writeMutex_;  // one save at a time, each of values no older than the one before
    std::mutex mutex_;
    std::condition_variable writerWake_;
    SDL_Thread* writer_ = nullptr;
    uint64_t savesAsked_ = 0, savesDone_ = 0;  // flushInBackground calls, and how many of them the writer took
    bool writerStop_ = false;
    bool opened_ = false;
    uint64_t filesWritten_ = 0;
    uint64_t changes_ = 0;        // counts changes to `values_`
    uint64_t savedChanges_ = 0;   // the change count the file holds, when onDisk_
    bool onDisk_ = false;         // the file holds `values_` as of savedChanges_
    bool mustKeepAside_ = false;  // a bad file could not be moved away yet: never write over it
    std::filesystem::path file_;
    settings::Values values_;
    settings::Rules rules_;
    std::set<std::string> unsaved_;  // keys changed since the file last held every value
};

}  // namespace eng
