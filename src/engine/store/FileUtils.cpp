/*
 * Turns asset names into full paths and reads whole files into memory. A lookup enters at
 * fullPathForFilename, which tries the cache and then has lookUp go through the folders in order;
 * the path it returns is what readFile and readText take. The asset root, the folder list, the
 * cache and the set of reported names share one mutex. Changing the root or the list also empties
 * the cache, because a cached path may no longer be the first match. Reading touches none of this
 * state and takes no lock.
 */
#include "engine/store/FileUtils.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr eng::LogTag kLog{"files"};
}  // namespace

namespace eng {
namespace fs = std::filesystem;

namespace {

// The error_code overload returns false instead of throwing, so a path that cannot be queried
// counts as not there.
bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// "res", "res/" and "./res" name the same folder; keep one spelling so duplicates are spotted.
std::string normalFolder(const fs::path& p) {
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils* fileUtils = new FileUtils();  // never destroyed: usable from other statics' destructors
    return *fileUtils;
}

// Reads assetRoot_ without locking, so callers hold mutex_. With the root "/app", "res/" gives
// "/app/res", while "/data/res" stays as it is.
std::string FileUtils::resolve(const std::string& folder) const {
    const fs::path p(folder);
    if (p.is_absolute() || assetRoot_.empty()) return normalFolder(p);
    return normalFolder(assetRoot_ / p);
}

void FileUtils::setAssetRoot(const fs::path& root) {
    try {
        std::lock_guard lock(mutex_);
        assetRoot_ = root;
        // Starts again from the text first given, since the old resolved form may already contain
        // the previous root.
        for (SearchPath& sp : searchPaths_) sp.resolved = resolve(sp.given);
        cache_.clear();
    } catch (...) {
        log(kLog, "cannot set the asset root to %s", root.c_str());
    }
}

fs::path FileUtils::assetRoot() const {
    std::lock_guard lock(mutex_);
    return assetRoot_;
}

void FileUtils::addSearchPath(const std::string& folder) {
    try {
        std::lock_guard lock(mutex_);
        // An empty folder means the root itself: "." under "/app" normalizes to "/app".
        std::string resolved = resolve(folder.empty() ? std::string(".") : folder);
        for (const SearchPath& sp : searchPaths_) {
            if (sp.resolved == resolved) return;
        }
        searchPaths_.push_back({folder, std::move(resolved)});
        // The new folder comes last but still ahead of the asset root, so a cached hit under the
        // root may now be wrong.
        cache_.clear();
    } catch (...) {
        log(kLog, "cannot add search path %s", folder.c_str());
    }
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::vector<std::string> out;
    try {
        std::lock_guard lock(mutex_);
        out.reserve(searchPaths_.size());
        for (const SearchPath& sp : searchPaths_) out.push_back(sp.resolved);
    } catch (...) {
        out.clear();
    }
    return out;
}

void FileUtils::clearSearchPaths() {
    std::lock_guard lock(mutex_);
    searchPaths_.clear();
    cache_.clear();
}

// Callers hold mutex_. The first regular file found wins, and an empty string means a miss.
std::string FileUtils::lookUp(const std::string& name) const {
    const fs::path p(name);
    if (p.is_absolute()) return isRegularFile(p) ? name : std::string();
    // A bare name skips this test, so a file in the working directory does not hide one in the
    // search folders.
    if (p.has_parent_path() && isRegularFile(p)) return name;
    for (const SearchPath& sp : searchPaths_) {
        fs::path candidate = fs::path(sp.resolved) / p;
        if (isRegularFile(candidate)) return candidate.string();
    }
    fs::path underRoot = assetRoot_.empty() ? p : assetRoot_ / p;
    if (isRegularFile(underRoot)) return underRoot.string();
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name, bool quiet) {
    bool firstMiss = false;
    try {
        std::lock_guard lock(mutex_);
        if (!name.empty()) {
            if (auto it = cache_.find(name); it != cache_.end()) return it->second;
            std::string found = lookUp(name);
            if (!found.empty()) {
                // Misses are not cached, so a file that appears later is found without a purge.
                cache_.emplace(name, found);
                return found;
            }
        }
        // Returns before the name is recorded, so a later lookup that is not quiet still logs the
        // miss.
        if (quiet) return {};
        firstMiss = reportedMissing_.insert(name).second;
    } catch (...) {
        log(kLog, "lookup of %s failed", name.c_str());
        return {};
    }
    // Logged outside the lock so a log sink may use FileUtils itself.
    if (firstMiss) log(kLog, "file not found: %s", name.empty() ? "(empty name)" : name.c_str());
    return {};
}

bool FileUtils::isFileExist(const std::string& name) { return !fullPathForFilename(name).empty(); }

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& fullPath) const {
    // An empty path is what a failed lookup hands on; that miss was already logged.
    if (fullPath.empty()) return std::nullopt;
    std::error_code ec;
    // On POSIX systems fopen may open a folder and only the read then fails, so folders are ruled
    // out first.
    if (fs::is_directory(fullPath, ec)) {
        log(kLog, "cannot read %s: it is a folder", fullPath.c_str());
        return std::nullopt;
    }
    std::FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (f == nullptr) {
        log(kLog, "cannot read %s: %s", fullPath.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> result;
    // Growing the vector can throw; catching it here lets control reach the fclose below.
    try {
        std::vector<uint8_t> bytes;
        uint8_t chunk[64 * 1024];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
        // fread returns 0 both at the end and on an error. After an error the bytes read so far
        // are dropped, while an empty file gives an empty vector, not nullopt.
        if (std::ferror(f)) {
            log(kLog, "cannot read %s: %s", fullPath.c_str(), std::strerror(errno));
        } else {
            result = std::move(bytes);
        }
    } catch (...) {
        log(kLog, "cannot read %s: out of memory", fullPath.c_str());
    }
    std::fclose(f);
    return result;
}

std::optional<std::string> FileUtils::readText(const std::string& fullPath) const {
    auto bytes = readFile(fullPath);
    if (!bytes) return std::nullopt;
    try {
        return std::string(bytes->begin(), bytes->end());
    } catch (...) {
        log(kLog, "cannot read %s: out of memory", fullPath.c_str());
        return std::nullopt;
    }
}

void FileUtils::resetNotFoundLog() {
    std::lock_guard lock(mutex_);
    reportedMissing_.clear();
}

// Names already reported missing stay recorded, so their next miss is not logged again.
void FileUtils::purgeCachedEntries() {
    std::lock_guard lock(mutex_);
    cache_.clear();
}

}  // namespace eng
