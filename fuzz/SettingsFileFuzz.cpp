// Feeds arbitrary bytes to the settings store as its file: it must load what it can, keep a bad file aside,
// save again, and read back exactly what it saved; never crash, hang or lose a value it reported.

#include "engine/store/UserDefault.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {
const fs::path& folder() {
    static const fs::path dir = [] {
        // A memory file system where there is one: the store syncs every write, which is slow on a disk.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("octotap-fuzz-settings-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    fs::remove_all(folder(), ec);
    fs::create_directories(folder(), ec);
    std::ofstream(folder() / "settings.txt", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    eng::UserDefault& store = eng::UserDefault::instance();
    store.setDataDir(folder());
    const bool sound = store.getBoolForKey("SOUNDKEY", true);
    const int best = store.getIntegerForKey("STICKHEROBEST", -1);
    store.setIntegerForKey("GAMETIMESKEY", 7);
    if (!store.flush()) std::abort();
    // What was loaded and kept survives a reload.
    if (!store.setDataDir(folder())) std::abort();
    if (store.getBoolForKey("SOUNDKEY", true) != sound || store.getIntegerForKey("STICKHEROBEST", -1) != best ||
        store.getIntegerForKey("GAMETIMESKEY", 0) != 7)
        std::abort();
    return 0;
}
