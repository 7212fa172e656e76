// Damaged and oversized pictures are refused from their header and chunk layout, quickly and without
// allocating their declared size, and a refused picture is never decoded again. Every colour layout
// decodes to its pixels, and decoding stops at the size the header declares.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/resource.h>
#include <time.h>

#include <array>
#include <chrono>
#include <cstring>

#include "TempDir.h"
#include "engine/base/LogCapture.h"
#include "engine/render/PictureCheck.h"
#include "engine/render/TextureCache.h"
#include "engine/store/FileUtils.h"
#include "support/RowName.h"

using namespace eng;

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Appends one chunk with the given declared length (normally data.size()) and a correct CRC.
void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data, uint32_t declared) {
    put32(out, declared);
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(4 + data.size()))));
}

std::vector<uint8_t> ihdr(uint32_t w, uint32_t h) {
    std::vector<uint8_t> d;
    put32(d, w);
    put32(d, h);
    d.insert(d.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    return d;
}

// A small PNG: a w x h header, a few bytes of pixels, and `extra` inserted before IDAT.
std::vector<uint8_t> png(uint32_t w, uint32_t h, const char* extraType = nullptr, uint32_t extraDeclared = 0) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(out, "IHDR", ihdr(w, h), 13);
    if (extraType != nullptr) {
        const std::vector<uint8_t> some(9, 1);
        // The declared length is a lie: the data that follows is only nine bytes.
        putChunk(out, extraType, some, extraDeclared);
        return out;
    }
    // One row of one RGBA pixel, compressed.
    const uint8_t raw[5] = {0, 255, 0, 0, 255};
    uLongf size = compressBound(sizeof raw);
    std::vector<uint8_t> z(size);
    compress(z.data(), &size, raw, sizeof raw);
    z.resize(size);
    putChunk(out, "IDAT", z, static_cast<uint32_t>(z.size()));
    putChunk(out, "IEND", {}, 0);
    return out;
}

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

TEST(PictureCheck, AGoodPictureDecodes) {
    const auto bytes = png(1, 1);
    EXPECT_EQ(pictureProblem(bytes.data(), bytes.size()), "");
    std::string why;
    const SurfacePtr s = decodeCheckedPicture(bytes.data(), bytes.size(), why);
    ASSERT_NE(s, nullptr) << why;
    EXPECT_EQ(s->w, 1);
}

namespace {
struct RefusedPicture {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
};

std::vector<uint8_t> withoutIend() {
    const std::vector<uint8_t> whole = png(1, 1);
    return {whole.begin(), whole.end() - 12};  // the last chunk, IEND, is 12 bytes
}

class PictureRefusedTest : public testing::TestWithParam<RefusedPicture> {};
}  // namespace

TEST_P(PictureRefusedTest, DamagedOrOversizedPicturesAreRefusedBeforeDecodingWithTheReason) {
    const RefusedPicture& c = GetParam();
    std::string why;
    SDL_ClearError();
    const SurfacePtr s = decodeCheckedPicture(c.bytes.data(), c.bytes.size(), why);
    EXPECT_EQ(s, nullptr);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    // Refused from the header and chunk layout alone: the decoder, which would hang or allocate on such a
    // file, never ran (it leaves its complaint in SDL's error).
    EXPECT_EQ(why, pictureProblem(c.bytes.data(), c.bytes.size()));
    EXPECT_STREQ(SDL_GetError(), "") << "the decoder was reached";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureRefusedTest,
    testing::Values(RefusedPicture{"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG picture"},
                    RefusedPicture{"empty", {}, "not a PNG picture"},
                    RefusedPicture{"a gigabyte tEXt", png(1, 1, "tEXt", 0x3FFFFFF0u),
                                   "its tEXt chunk at byte 33 declares 1073741808 bytes"},
                    RefusedPicture{"a gigabyte zTXt", png(1, 1, "zTXt", 0x40000000u), "past the end of the file"},
                    RefusedPicture{"a length past 2^31", png(1, 1, "gAMA", 0xFFFFFFFFu), "past the end of the file"},
                    RefusedPicture{"no IEND", withoutIend(), "no IEND chunk"},
                    RefusedPicture{"60000 x 60000", png(60000, 60000),
                                   "declares 60000 x 60000 pixels, larger than the game can use"},
                    RefusedPicture{"wider than 8192", png(8193, 1), "declares 8193 x 1 pixels"},
                    RefusedPicture{"more than 64 MiB", png(4097, 4096), "declares 4097 x 4096 pixels"},
                    RefusedPicture{"empty size", png(0, 5), "declares an empty size"}),
    RowName());

namespace {

// A PNG of the given layout whose zlib stream holds `raw` (each row with its filter byte, passes in order
// when interlaced) and then `zerosAfter` more zero bytes in the same stream, as a hostile file would.
std::vector<uint8_t> pngOf(uint32_t w, uint32_t h, uint8_t depth, uint8_t colour, uint8_t interlace,
                           const std::vector<uint8_t>& raw, const std::vector<uint8_t>& palette = {},
                           const std::vector<uint8_t>& transparency = {}, uint64_t zerosAfter = 0) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, w);
    put32(header, h);
    header.insert(header.end(), {depth, colour, 0, 0, interlace});
    putChunk(out, "IHDR", header, 13);
    if (!palette.empty()) putChunk(out, "PLTE", palette, static_cast<uint32_t>(palette.size()));
    if (!transparency.empty()) putChunk(out, "tRNS", transparency, static_cast<uint32_t>(transparency.size()));
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::vector<uint8_t> idat, buffer(1 << 16);
    auto pump = [&](const uint8_t* in, size_t n, int flush) {
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            idat.insert(idat.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
    };
    pump(raw.data(), raw.size(), Z_FULL_FLUSH);
    uLong adler = adler32(1, raw.data(), static_cast<uInt>(raw.size()));
    if (zerosAfter > 0) {
        // A mebibyte of zeros compresses to the same kilobyte after every full flush: written once, repeated.
        const std::vector<uint8_t> mebibyte(1 << 20, 0);
        const size_t before = idat.size();
        pump(mebibyte.data(), mebibyte.size(), Z_FULL_FLUSH);
        const std::vector<uint8_t> block(idat.begin() + static_cast<long>(before), idat.end());
        const uLong zerosAdler = adler32(1, mebibyte.data(), static_cast<uInt>(mebibyte.size()));
        adler = adler32_combine(adler, zerosAdler, static_cast<z_off_t>(mebibyte.size()));
        for (uint64_t i = 1; i < zerosAfter >> 20; ++i) {
            idat.insert(idat.end(), block.begin(), block.end());
            adler = adler32_combine(adler, zerosAdler, static_cast<z_off_t>(mebibyte.size()));
        }
    }
    // The final empty block, then the checksum of everything the stream inflates to.
    idat.insert(idat.end(), {0x03, 0x00});
    put32(idat, static_cast<uint32_t>(adler));
    deflateEnd(&z);
    putChunk(out, "IDAT", idat, static_cast<uint32_t>(idat.size()));
    putChunk(out, "IEND", {}, 0);
    return out;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::array<uint8_t, 4> rgbaAt(SDL_Surface* s, int x, int y) {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// The 2 x 2 pictures below show these colours, left to right, top to bottom.
using Quad = std::array<std::array<uint8_t, 4>, 4>;

struct Layout {
    const char* name;
    std::vector<uint8_t> bytes;
    Uint32 format;
    Quad pixels;
};

class PictureLayoutTest : public testing::TestWithParam<Layout> {};

const Quad kColours = {{{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}, {130, 140, 150, 160}}};
const Quad kOpaque = {{{10, 20, 30, 255}, {50, 60, 70, 255}, {90, 100, 110, 255}, {130, 140, 150, 255}}};

}  // namespace

TEST_P(PictureLayoutTest, EveryColourLayoutDecodesToItsPixels) {
    const Layout& c = GetParam();
    std::string why;
    const SurfacePtr s = decodeCheckedPicture(c.bytes.data(), c.bytes.size(), why);
    ASSERT_NE(s, nullptr) << why;
    EXPECT_EQ(SDL_GetPixelFormatName(s->format->format), std::string(SDL_GetPixelFormatName(c.format)));
    ASSERT_EQ(s->w, 2);
    ASSERT_EQ(s->h, 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rgbaAt(s.get(), i % 2, i / 2), c.pixels[static_cast<size_t>(i)]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    , PictureLayoutTest,
    testing::Values(
        Layout{"Rgba",
               pngOf(2, 2, 8, 6, 0, {0, 10, 20, 30, 40, 50, 60, 70, 80, 0, 90, 100, 110, 120, 130, 140, 150, 160}),
               SDL_PIXELFORMAT_RGBA32, kColours},
        Layout{"Rgb", pngOf(2, 2, 8, 2, 0, {0, 10, 20, 30, 50, 60, 70, 0, 90, 100, 110, 130, 140, 150}),
               SDL_PIXELFORMAT_RGB24, kOpaque},
        Layout{"Palette",
               pngOf(2, 2, 8, 3, 0, {0, 3, 2, 0, 0, 1}, {90, 100, 110, 130, 140, 150, 50, 60, 70, 10, 20, 30}),
               SDL_PIXELFORMAT_RGB24, kOpaque},
        Layout{"PaletteWithTransparency",
               pngOf(2, 2, 8, 3, 0, {0, 3, 2, 0, 0, 1}, {90, 100, 110, 130, 140, 150, 50, 60, 70, 10, 20, 30},
                     {120, 160, 80, 40}),
               SDL_PIXELFORMAT_RGBA32, kColours},
        Layout{"OneBitGrey", pngOf(2, 2, 1, 0, 0, {0, 0x80, 0, 0x40}), SDL_PIXELFORMAT_RGB24,
               Quad{{{255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}}},
        Layout{"GreyWithAlpha", pngOf(2, 2, 8, 4, 0, {0, 10, 40, 50, 80, 0, 90, 120, 130, 160}), SDL_PIXELFORMAT_RGBA32,
               Quad{{{10, 10, 10, 40}, {50, 50, 50, 80}, {90, 90, 90, 120}, {130, 130, 130, 160}}}},
        Layout{"SixteenBitRgb", pngOf(2, 2, 16, 2, 0, {0, 10, 1, 20,  1, 30,  1, 50,  1, 60,  1, 70,  1,
                                                       0, 90, 1, 100, 1, 110, 1, 130, 1, 140, 1, 150, 1}),
               SDL_PIXELFORMAT_RGB24, kOpaque},
        // Adam7 passes of a 2 x 2 picture: the top-left pixel, the top-right, then the bottom row.
        Layout{"Interlaced",
               pngOf(2, 2, 8, 6, 1, {0, 10, 20, 30, 40, 0, 50, 60, 70, 80, 0, 90, 100, 110, 120, 130, 140, 150, 160}),
               SDL_PIXELFORMAT_RGBA32, kColours}),
    RowName());

TEST(PictureCheck, PictureDataThatEndsBeforeTheLastRowIsRefused) {
    const auto bytes = pngOf(2, 2, 8, 2, 0, {0, 10, 20, 30, 50, 60, 70});
    std::string why;
    EXPECT_EQ(decodeCheckedPicture(bytes.data(), bytes.size(), why), nullptr);
    EXPECT_NE(why.find("ends before its last row"), std::string::npos) << why;
}

TEST(PictureCheck, DecodingStopsAtTheDeclaredSizeHoweverFarTheDataWouldInflate) {
    // 64 x 64 pixels, then 4 GiB of zeros in the same stream (a 4 MB file).
    std::vector<uint8_t> rows;
    for (int y = 0; y < 64; ++y) {
        rows.push_back(0);
        for (int x = 0; x < 64; ++x) rows.insert(rows.end(), {uint8_t(x * 4), uint8_t(y * 4), 128, 255});
    }
    const auto bytes = pngOf(64, 64, 8, 6, 0, rows, {}, {}, uint64_t{4} << 30);
    ASSERT_EQ(pictureProblem(bytes.data(), bytes.size()), "");
    const double start = threadCpuSeconds();
    std::string why;
    const SurfacePtr s = decodeCheckedPicture(bytes.data(), bytes.size(), why);
    const double seconds = threadCpuSeconds() - start;
    ASSERT_NE(s, nullptr) << why;
    EXPECT_EQ(rgbaAt(s.get(), 63, 62), (std::array<uint8_t, 4>{252, 248, 128, 255}));
    // Inflating it all takes seconds; its own rows take well under a millisecond.
    EXPECT_LT(seconds, 0.2);
}

TEST(PictureCheck, SixtyFourMiBExactlyIsAllowed) {
    const std::vector<uint8_t> bytes = png(4096, 4096);
    EXPECT_EQ(pictureProblem(bytes.data(), bytes.size()).find("larger"), std::string::npos);
}

TEST(PictureCheck, AHugeDeclaredSizeAllocatesNothingLikeIt) {
    enginetest::TempDir dir;
    const auto bytes = png(60000, 60000);
    dir.write("huge.png", std::string(bytes.begin(), bytes.end()));
    const long before = peakResidentKb();
    std::string why;
    EXPECT_EQ(loadCheckedPicture((dir / "huge.png").string(), why), nullptr);
    // Decoding would need 14 GB; allow generous noise.
    EXPECT_LT(peakResidentKb() - before, 64 * 1024) << "kilobytes";
}

TEST(PictureCheck, TheCacheRefusesARefusedPictureOnceAndNeverDecodesItAgain) {
    enginetest::TempDir dir;
    const auto bytes = png(1, 1, "pHYs", 0x40000000u);
    dir.write("broken.png", std::string(bytes.begin(), bytes.end()));
    auto& files = FileUtils::instance();
    auto& cache = TextureCache::instance();
    cache.removeAll();
    files.clearSearchPaths();
    files.purgeCachedEntries();
    files.addSearchPath(dir.path().string());
    LogCapture logs;
    cache.prefetch({"broken.png"});
    EXPECT_TRUE(cache.addImage("broken.png")->isPlaceholder());
    cache.prefetch({"broken.png"});
    EXPECT_TRUE(cache.addImage("broken.png")->isPlaceholder());
    EXPECT_EQ(logs.count("refused picture broken.png"), 1u) << testing::PrintToString(logs.lines());
    EXPECT_EQ(logs.count("past the end of the file"), 1u);

    // A picture whose layout is sound but whose pixels are not fails in the decoder, on a worker thread:
    // refused once too, and the decoder's error state leaves nothing behind (the leak checker watches).
    std::vector<uint8_t> garbled = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(garbled, "IHDR", ihdr(4, 4), 13);
    putChunk(garbled, "IDAT", std::vector<uint8_t>(40, 0xAB), 40);
    putChunk(garbled, "IEND", {}, 0);
    dir.write("garbled.png", std::string(garbled.begin(), garbled.end()));
    cache.prefetch({"garbled.png"});
    EXPECT_TRUE(cache.addImage("garbled.png")->isPlaceholder());
    EXPECT_EQ(logs.count("refused picture garbled.png"), 1u) << testing::PrintToString(logs.lines());

    // An embedded texture (as particle descriptions carry) goes through the same gate, once.
    EXPECT_EQ(cache.addEncodedImage("embedded", bytes.data(), bytes.size()), nullptr);
    EXPECT_EQ(cache.addEncodedImage("embedded", bytes.data(), bytes.size()), nullptr);
    EXPECT_EQ(logs.count("refused picture embedded"), 1u);
    const auto good = png(1, 1);
    ASSERT_NE(cache.addEncodedImage("good", good.data(), good.size()), nullptr);
    cache.removeAll();
    files.clearSearchPaths();
    files.purgeCachedEntries();
}
