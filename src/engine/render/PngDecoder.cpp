#include "engine/render/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include "engine/render/PictureShrink.h"

namespace eng {
namespace {

// The bytes are handed to libpng this many at a time, so that none is read once the last row is in.
constexpr size_t kFeedBytes = 16 << 10;

// What the callbacks share. Plain data only: libpng's errors leave through longjmp, past any destructor.
struct Decode {
    const KeptSize* keptSize = nullptr;
    SDL_Surface* surface = nullptr;  // the picture at its own size, unless it is shrunk as it comes in
    PictureShrinker* shrinker = nullptr;
    SDL_Point kept{0, 0};  // the size asked for: to shrink the whole picture to when it could not be in rows
    char why[200] = {};
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* d = static_cast<Decode*>(png_get_error_ptr(png));
    std::snprintf(d->why, sizeof d->why, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are not failures: "extra compressed data" after the last row is one of them.
void onWarning(png_structp, png_const_charp) {}

void onInfo(png_structp png, png_infop info) {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    (void)png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    if (channels != 3 && channels != 4) png_error(png, "unexpected colour layout");
    auto* d = static_cast<Decode*>(png_get_progressive_ptr(png));
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const Uint32 format = channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    // Each row is read as w pixels of `channels` bytes: no more, and no fewer.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * static_cast<size_t>(channels))
        png_error(png, "rows of another width than declared");
    d->kept = d->keptSize && *d->keptSize ? (*d->keptSize)(w, h) : SDL_Point{w, h};
    const bool smaller = d->kept.x != w || d->kept.y != h;
    if (smaller && interlace == PNG_INTERLACE_NONE) {
        d->shrinker = new PictureShrinker(w, h, format, d->kept.x, d->kept.y);  // decodePng deletes it
        if (!d->shrinker->ok()) png_error(png, "no memory for its pixels");
        return;
    }
    d->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, channels * 8, format);
    if (d->surface == nullptr) png_error(png, "no memory for its pixels");
}

void onRow(png_structp png, png_bytep row, png_uint_32 number, int /*pass*/) {
    auto* d = static_cast<Decode*>(png_get_progressive_ptr(png));
    if (row != nullptr && d->shrinker != nullptr) {
        d->shrinker->addRow(row);  // not interlaced: each row comes once, in order, whole
        return;
    }
    if (row == nullptr || d->surface == nullptr || number >= static_cast<png_uint_32>(d->surface->h)) return;
    png_progressive_combine_row(
        png, static_cast<png_bytep>(d->surface->pixels) + size_t{number} * static_cast<size_t>(d->surface->pitch), row);
}

// Every row of every pass has come in.
bool lastRowIn(png_structp png, png_infop info) {
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) return png_get_current_pass_number(png) >= 7;
    return png_get_image_height(png, info) > 0 && png_get_current_row_number(png) >= png_get_image_height(png, info);
}

// Runs libpng over the bytes until the last row is in; false (why set) when it fails or the rows run out.
bool run(png_structp png, png_infop info, const uint8_t* data, size_t size, Decode& d) {
    if (setjmp(png_jmpbuf(png))) return false;
#ifdef PNG_IGNORE_ADLER32
    // Every chunk's CRC already guards the compressed bytes; the stream's own checksum over the inflated
    // rows would read each decoded byte once more (about a tenth of a large picture's decoding).
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_set_progressive_read_fn(png, &d, onInfo, onRow, nullptr);
    for (size_t at = 0; at < size; at += kFeedBytes) {
        png_process_data(png, info, const_cast<png_bytep>(data + at), std::min(kFeedBytes, size - at));
        if ((d.surface != nullptr || d.shrinker != nullptr) && lastRowIn(png, info)) return true;
    }
    std::snprintf(d.why, sizeof d.why, "its picture data ends before its last row");
    return false;
}

}  // namespace

SurfacePtr decodePng(const uint8_t* data, size_t size, std::string& why) { return decodePng(data, size, why, {}); }

SurfacePtr decodePng(const uint8_t* data, size_t size, std::string& why, const KeptSize& keptSize) {
    Decode d;
    d.keptSize = &keptSize;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, onError, onWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        why = "no memory for the decoder";
        return nullptr;
    }
    const bool ok = run(png, info, data, size, d);
    png_destroy_read_struct(&png, &info, nullptr);
    SurfacePtr surface(d.surface);
    const std::unique_ptr<PictureShrinker> shrinker(d.shrinker);
    if (!ok) {
        why = d.why;
        return nullptr;
    }
    if (shrinker) return shrinker->take();
    if (surface->w == d.kept.x && surface->h == d.kept.y) return surface;
    // Interlaced: its rows came in passes, so it is shrunk whole; kept at its own size if that fails.
    if (SurfacePtr smaller = shrinkPicture(surface.get(), d.kept.x, d.kept.y)) return smaller;
    return surface;
}

}  // namespace eng
