// Feeds arbitrary bytes to the touch-script reader (the --script file): it must answer with touches in
// frame order or an error naming the line, never crash or hang.

#include "harness/TouchScript.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    const auto script = octotap::parseTouchScript(in, "fuzz.txt", error);
    if (!script) {
        if (error.rfind("fuzz.txt", 0) != 0) std::abort();  // a rejection names the file and the line
        return 0;
    }
    long long last = 0;
    for (const octotap::ScriptedTouch& t : *script) {
        if (t.frame < 1 || t.frame < last || t.phase < 0 || t.phase > 3) std::abort();
        if (!std::isfinite(t.x) || !std::isfinite(t.y)) std::abort();
        last = t.frame;
        // What the reader accepts it can write back and read again.
        std::istringstream again(octotap::formatTouch(t));
        std::string e;
        if (!octotap::parseTouchScript(again, "again.txt", e)) std::abort();
    }
    return 0;
}
