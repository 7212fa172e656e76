// Damaged and oversized pictures are refused from their header and chunk layout, quickly and without
// allocating their declared size, and a refused picture is never decoded again.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/resource.h>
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
