#pragma once
// Finds asset files by name through an ordered list of search folders, and reads them.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

/// Process-wide file lookup; the instance lives until exit. Thread-safe; never throws.
class FileUtils {
public:
    /// The single instance, created on first use.
    [[nodiscard]] static FileUtils& instance();

    /// Folder that relative search paths resolve under (empty: the working directory). Re-resolves existing ones.
    void setAssetRoot(const std::filesystem::path& root);
    /// The folder set by setAssetRoot.
    [[nodiscard]] std::filesystem::path assetRoot() const;

    /// Appends a folder to the end of the search order; relative folders resolve under the asset root,
    /// absolute ones stay as given. A folder already in the list is not added again.
    void addSearchPath(const std::string& folder);
    /// The resolved search folders, in lookup order.
    [[nodiscard]] std::vector<std::string> searchPaths() const;
    /// Empties the search order.
    void clearSearchPaths();

    /// The full path of `name`: an absolute name, or one with a folder part that exists as given, is
    /// returned as given; otherwise the first search folder (in order) holding it, then the asset root.
    /// Returns "" when it is found nowhere, logging "file not found: NAME" once per name (unless quiet: a
    /// look-ahead that must not count as the miss).
    [[nodiscard]] std::string fullPathForFilename(const std::string& name, bool quiet = false);
    /// True when fullPathForFilename finds `name` (a miss is logged like there).
    [[nodiscard]] bool isFileExist(const std::string& name);

    /// The bytes of the file at `fullPath`; nullopt (and a log line naming the file) when it cannot be read.
    [[nodiscard]] std::optional<std::vector<uint8_t>> readFile(const std::string& fullPath) const;
    /// The contents of the file at `fullPath` as text; nullopt (logged) when it cannot be read.
    [[nodiscard]] std::optional<std::string> readText(const std::string& fullPath) const;

    /// Forgets which names were already reported missing, so the next miss of each is logged again.
    void resetNotFoundLog();
    /// Forgets cached lookups (for when files appear or vanish on disk while running).
    void purgeCachedEntries();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

private:
    FileUtils() = default;

    struct SearchPath {
        std::string given;     // as passed to addSearchPath
        std::string resolved;  // under the asset root when relative
    };

    [[nodiscard]] std::string resolve(const std::string& folder) const;
    [[nodiscard]] std::string lookUp(const std::string& name) const;

    mutable std::mutex mutex_;
    std::filesystem::path assetRoot_;
    std::vector<SearchPath> searchPaths_;
    std::unordered_map<std::string, std::string> cache_;  // name -> full path, hits only
    std::unordered_set<std::string> reportedMissing_;
};

}  // namespace eng
