// Packed pictures unpack to the very pixels, format and blend mode they were packed from, whatever mix of
// runs and lone pixels their rows hold; pictures of fine detail and other formats are not packed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/render/PackedPicture.h"
#include "support/RowName.h"

using namespace eng;

namespace {

struct PackRow {
    const char* name;
    Uint32 format;
    int width, height;
    // The colour of pixel (x, y): red, green, blue, alpha.
    std::function<SDL_Color(int x, int y)> colour;
};

SurfacePtr paint(const PackRow& row) {
    const int depth = row.format == SDL_PIXELFORMAT_RGB24 ? 24 : 32;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, row.width, row.height, depth, row.format));
    for (int y = 0; y < row.height; ++y)
        for (int x = 0; x < row.width; ++x) {
            const SDL_Color c = row.colour(x, y);
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
            const Uint8 channels[4] = {c.r, c.g, c.b, c.a};
            std::memcpy(p, channels, s->format->BytesPerPixel);
        }
    return s;
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    const auto rowBytes = static_cast<size_t>(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, rowBytes) != 0)
            return false;
    return true;
}

// A hash of (x, y): neighbours differ, as in a photograph.
Uint8 noise(int x, int y) {
    return static_cast<Uint8>(static_cast<unsigned>(x * 7919 + y * 104729 + (x * y) % 251) * 2654435761u >> 24);
}

class PackedPictureRoundTrip : public ::testing::TestWithParam<PackRow> {};

TEST_P(PackedPictureRoundTrip, UnpacksToThePixelsItWasPackedFrom) {
    SurfacePtr source = paint(GetParam());
    SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_ADD);
    auto packed = PackedPicture::pack(source.get());
    ASSERT_TRUE(packed);
    EXPECT_LE(packed->bytes(), static_cast<size_t>(source->pitch) * static_cast<size_t>(source->h) / 4);
    SurfacePtr back = packed->unpack();
    ASSERT_TRUE(back);
    EXPECT_TRUE(samePixels(source.get(), back.get()));
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(back.get(), &blend);
    EXPECT_EQ(blend, SDL_BLENDMODE_ADD);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PackedPictureRoundTrip,
    ::testing::Values(
        PackRow{"one colour, opaque", SDL_PIXELFORMAT_RGB24, 37, 9,
                [](int, int) {
                    return SDL_Color{10, 20, 30, 255};
                }},
        PackRow{"bands with alpha", SDL_PIXELFORMAT_RGBA32, 64, 16,
                [](int x, int y) {
                    return SDL_Color{static_cast<Uint8>(x / 8 * 30), 5, static_cast<Uint8>(y), 128};
                }},
        // Runs of one, two and three pixels side by side: the shortest runs stay among the lone pixels.
        PackRow{"runs of one two and three", SDL_PIXELFORMAT_RGB24, 60, 40,
                [](int x, int y) {
                    const int cell = x % 6 < 1 ? x : x % 6 < 3 ? x / 6 * 2 + 1000 : x / 6 + 2000;
                    return y % 4 == 0 ? SDL_Color{static_cast<Uint8>(cell), static_cast<Uint8>(cell >> 8), 0, 255}
                                      : SDL_Color{0, 0, 0, 255};
                }},
        // Pixels that differ only in alpha are not one run.
        PackRow{"alpha alone changes", SDL_PIXELFORMAT_RGBA32, 50, 20,
                [](int x, int) {
                    return SDL_Color{9, 9, 9, static_cast<Uint8>(x < 25 ? 255 : x == 25 ? 7 : 0)};
                }},
        // Longer than one segment can say: one run and one stretch of lone pixels over 32,768 pixels.
        PackRow{
            "rows longer than a segment", SDL_PIXELFORMAT_RGBA32, 40000, 16,
            [](int x, int y) {
                return y == 0 ? SDL_Color{noise(x, y), noise(x + 1, y), noise(x, y + 1), 255} : SDL_Color{1, 2, 3, 255};
            }}),
    RowName());

TEST(PackedPicture, FineDetailAndOtherFormatsAreNotPacked) {
    SurfacePtr photo = paint({"noise", SDL_PIXELFORMAT_RGB24, 64, 64, [](int x, int y) {
                                  return SDL_Color{noise(x, y), noise(y, x), noise(x + y, x), 255};
                              }});
    EXPECT_FALSE(PackedPicture::pack(photo.get())) << "a picture of fine detail would not shrink enough";
    SurfacePtr other(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    EXPECT_FALSE(PackedPicture::pack(other.get())) << "not a format pictures are kept in";
    SurfacePtr keyed(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_SetColorKey(keyed.get(), SDL_TRUE, 0);
    EXPECT_FALSE(PackedPicture::pack(keyed.get())) << "a colour key would be lost";
    EXPECT_FALSE(PackedPicture::pack(nullptr));
}

}  // namespace
