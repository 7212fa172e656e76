// Feeds arbitrary bytes to the picture gate and the decoder behind it, the reader of every picture file and
// embedded particle texture: they must answer with a picture or a reason, never crash, hang, read out of
// bounds or inflate past the picture's declared size, whole or shrunk for the display as its rows come in.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/PictureCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    const eng::SurfacePtr s = eng::decodeCheckedPicture(data, size, why);
    if (!s) {
        if (why.empty()) std::abort();  // a refusal must always say why
        return 0;
    }
    // What the renderer relies on: a size the gate allows and one of the two kept formats.
    if (s->w <= 0 || s->h <= 0 || s->w > eng::kMaxPictureSide || s->h > eng::kMaxPictureSide) std::abort();
    const Uint32 f = s->format->format;
    if (f != SDL_PIXELFORMAT_RGB24 && f != SDL_PIXELFORMAT_RGBA32) std::abort();
    // The same bytes decoded at a third of their size, as a large picture is for a small window.
    const eng::SurfacePtr shrunk = eng::decodeCheckedPicture(data, size, why, [](int w, int h) {
        return SDL_Point{(w + 2) / 3, (h + 2) / 3};
    });
    if (!shrunk || shrunk->w != (s->w + 2) / 3 || shrunk->h != (s->h + 2) / 3 || shrunk->format->format != f)
        std::abort();
    return 0;
}
