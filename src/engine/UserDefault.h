#pragma once
// The persisted key-value store: boolean and integer settings kept in a small text file,
// one KEY=value line per key, replaced atomically and durably on every flush.

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <variant>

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
    /// Stores a boolean in memory (the key takes the boolean type); call flush() to save. Bad keys are logged and ignored.
    void setBoolForKey(const std::string& key, bool value);
    /// Stores an integer in memory (the key takes the integer type); call flush() to save. Bad keys are logged and ignored.
    void setIntegerForKey(const std::string& key, int value);

    /// Saves to disk (temp file, fsync, rename, fsync folder). True when the file now holds every value;
    /// false (logged, naming the file) on failure, with nothing lost in memory. Skips the write when nothing changed.
    [[nodiscard]] bool flush();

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
    /// True for plain identifiers: one or more of [A-Za-z0-9_].
    [[nodiscard]] static bool isValidKey(const std::string& key);

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    UserDefault() = default;
    using Value = std::variant<bool, int>;

    void ensureOpenLocked();
    bool openLocked(const std::filesystem::path& file);
    bool flushLocked();
    bool keepAsideLocked();
    void setLocked(const std::string& key, Value value);
    /// The value of key when it holds a T, else def (a bad key is logged).
    template <class T>
    T getValue(const std::string& key, T def);

    std::recursive_mutex mutex_;
    bool opened_ = false;
    bool dirty_ = false;
    bool onDisk_ = false;       // the file holds exactly `values_`
    bool mustKeepAside_ = false;  // a bad file could not be moved away yet: never write over it
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
};

} // namespace eng
