// Large pictures are shrunk for the display as their rows are decoded: each new pixel is the area mean of
// the pixels it covers (colours weighted by alpha), the same as shrinking the whole decoded picture, and the
// picture's own pixels are never all in memory.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/render/PictureCheck.h"
#include "engine/render/PictureShrink.h"
#include "support/RowName.h"

using namespace eng;

namespace {

// A w x h picture of noisy colours (and alphas), so that every weight of every mean counts.
SurfacePtr noisyPicture(int w, int h, Uint32 format) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, format == SDL_PIXELFORMAT_RGB24 ? 24 : 32, format));
    // The seed depends on the size alone (64 x 48 gives 64 * 7919 + 48 = 506864), so a case gets
    // the same bytes on every run and a failure can be repeated.
    std::mt19937 random(static_cast<unsigned>(w * 7919 + h));
    const int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * bpp; ++x)
            static_cast<Uint8*>(s->pixels)[y * s->pitch + x] = static_cast<Uint8>(random() % 256);
    return s;
}

std::vector<uint8_t> encoded(SDL_Surface* s, const enginetest::TempDir& dir) {
    const std::string path = (dir / "picture.png").string();
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The pointer lasts only as long as the surface. Both formats used here lie in memory as R, G, B
// and then A if there is one, so index 3 is alpha.
const Uint8* at(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
}

// The area mean of the pixels under new pixel (x, y), in floating point: colour weighted by alpha.
std::vector<double> areaMean(const SDL_Surface* from, int width, int height, int x, int y) {
    const double rx = static_cast<double>(from->w) / width, ry = static_cast<double>(from->h) / height;
    const bool alpha = from->format->BytesPerPixel == 4;
    double colour[3] = {0, 0, 0}, coverage = 0, weightOfColour = 0;
    for (int j = static_cast<int>(y * ry); j < std::min<double>(from->h, (y + 1) * ry); ++j)
        for (int i = static_cast<int>(x * rx); i < std::min<double>(from->w, (x + 1) * rx); ++i) {
            // Covered width times covered height, so pixels cut by an edge count in part. From 100
            // columns to 37, new column 1 spans 2.703 to 5.405: columns 2 to 5 count 0.297, 1, 1
            // and 0.405, which add up to 2.703.
            const double w = (std::min<double>(i + 1, (x + 1) * rx) - std::max<double>(i, x * rx)) *
                             (std::min<double>(j + 1, (y + 1) * ry) - std::max<double>(j, y * ry));
            const Uint8* p = at(from, i, j);
            const double a = alpha ? p[3] / 255.0 : 1.0;
            for (int c = 0; c < 3; ++c) colour[c] += w * a * p[c];
            weightOfColour += w * a;
            coverage += w;
        }
    std::vector<double> mean;
    // Where every covered pixel is fully transparent there is no colour to weigh, and 0 avoids
    // dividing by zero.
    for (double c : colour) mean.push_back(weightOfColour > 0 ? c / weightOfColour : 0);
    // Alpha is averaged over the area, not over the colour weight: an opaque and a clear pixel,
    // equally covered, give the opaque one's colour at alpha 127.5.
    if (alpha) mean.push_back(255.0 * weightOfColour / coverage);
    return mean;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // An index, since the inserts below may move the vector's memory. The checksum starts here: it
    // covers the type and the data but not the length.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(4 + data.size()))));
}

// A side x side RGBA PNG of one colour, compressed a row at a time: its pixels are never in memory.
std::vector<uint8_t> plainPng(uint32_t side, const uint8_t rgba[4]) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, side);
    put32(header, side);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    putChunk(out, "IHDR", header);
    // Byte 0 of a row is its filter type and stays 0, no filter, so the colour starts at index 1.
    // This one buffer, 16385 bytes for a side of 4096, is the input for every row.
    std::vector<uint8_t> row(1 + size_t{side} * 4), data(1 << 16), idat;
    for (size_t i = 1; i < row.size(); ++i) row[i] = rgba[(i - 1) % 4];
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    // The extra pass, y == side, brings no input and only finishes the stream.
    for (uint32_t y = 0; y <= side; ++y) {
        z.next_in = row.data();
        z.avail_in = y < side ? static_cast<uInt>(row.size()) : 0;
        // A full output buffer may mean more is waiting, so deflate is called again until it
        // leaves room.
        do {
            z.next_out = data.data();
            z.avail_out = static_cast<uInt>(data.size());
            deflate(&z, y < side ? Z_NO_FLUSH : Z_FINISH);
            idat.insert(idat.end(), data.data(), z.next_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    putChunk(out, "IDAT", idat);
    putChunk(out, "IEND", {});
    return out;
}

struct Shrink {
    const char* name;
    int fromW, fromH, width, height;
    Uint32 format;
};

class PictureShrinkTest : public testing::TestWithParam<Shrink> {};

}  // namespace

TEST_P(PictureShrinkTest, ShrunkAsItIsDecodedEachPixelIsTheMeanOfThoseItCovers) {
    const Shrink& c = GetParam();
    enginetest::TempDir dir;
    const SurfacePtr picture = noisyPicture(c.fromW, c.fromH, c.format);
    const std::vector<uint8_t> bytes = encoded(picture.get(), dir);
    std::string why;
    const SurfacePtr whole = decodeCheckedPicture(bytes.data(), bytes.size(), why);
    ASSERT_NE(whole, nullptr) << why;
    int toldW = 0, toldH = 0;
    const SurfacePtr shrunk = decodeCheckedPicture(bytes.data(), bytes.size(), why, [&](int w, int h) {
        toldW = w, toldH = h;
        return SDL_Point{c.width, c.height};
    });
    ASSERT_NE(shrunk, nullptr) << why;
    EXPECT_EQ(toldW, c.fromW) << "told the picture's own size";
    EXPECT_EQ(toldH, c.fromH);
    ASSERT_EQ(shrunk->w, c.width);
    ASSERT_EQ(shrunk->h, c.height);
    EXPECT_EQ(shrunk->format->format, whole->format->format);

    const SurfacePtr afterwards = shrinkPicture(whole.get(), c.width, c.height);
    int worst = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const std::vector<double> mean = areaMean(whole.get(), c.width, c.height, x, y);
            // lround turns a difference below 1.5 into 1, so the limit at the end passes errors of
            // just under one and a half levels.
            for (size_t k = 0; k < mean.size(); ++k)
                worst = std::max(worst, static_cast<int>(std::lround(std::abs(at(shrunk.get(), x, y)[k] - mean[k]))));
            // Byte for byte, since both routes must round alike; only the comparison with the
            // floating-point mean has some slack.
            ASSERT_EQ(std::memcmp(at(shrunk.get(), x, y), at(afterwards.get(), x, y), mean.size()), 0)
                << "as the whole picture shrunk, at " << x << ", " << y;
        }
    EXPECT_LE(worst, 1) << "off the exact area mean";
}

// Halving gives whole weights, 100 to 37 and 77 to 23 split pixels between neighbours, 50 to 49
// covers barely more than one column (1.02), and 9 x 7 to one pixel averages all 63.
INSTANTIATE_TEST_SUITE_P(, PictureShrinkTest,
                         testing::Values(Shrink{"HalfOpaque", 64, 48, 32, 24, SDL_PIXELFORMAT_RGB24},
                                         Shrink{"HalfWithAlpha", 64, 48, 32, 24, SDL_PIXELFORMAT_RGBA32},
                                         Shrink{"UnevenOpaque", 100, 77, 37, 23, SDL_PIXELFORMAT_RGB24},
                                         Shrink{"UnevenWithAlpha", 100, 77, 37, 23, SDL_PIXELFORMAT_RGBA32},
                                         Shrink{"NearlyOwnSize", 50, 40, 49, 39, SDL_PIXELFORMAT_RGBA32},
                                         Shrink{"ToOnePixel", 9, 7, 1, 1, SDL_PIXELFORMAT_RGBA32}),
                         RowName());

TEST(PictureShrink, ALargePictureShrunkAsItIsDecodedNeverHoldsItsOwnPixels) {
    // 4096 x 4096 of one colour: 64 MiB decoded, some kilobytes as a file.
    const uint8_t colour[4] = {30, 60, 90, 200};
    const std::vector<uint8_t> bytes = plainPng(4096, colour);
    // ru_maxrss is the process's peak, which never falls, so it is read after the file's bytes are
    // built to leave their cost out of the difference.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    std::string why;
    const SurfacePtr shrunk = decodeCheckedPicture(bytes.data(), bytes.size(), why, [](int, int) {
        return SDL_Point{1024, 1024};
    });
    ASSERT_NE(shrunk, nullptr) << why;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // The shrunk picture takes 1024 * 1024 * 4 bytes, 4 MiB, well under this limit of 32 MiB; the
    // whole picture's 64 MiB is twice the limit.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 32 * 1024) << "kilobytes more at the peak than before";
    EXPECT_EQ(at(shrunk.get(), 512, 512)[2], 90);
    // The mean of one colour is that colour, whatever the weights; the last pixel shows that the
    // final rows were written too.
    EXPECT_EQ(at(shrunk.get(), 1023, 1023)[3], 200);
}
