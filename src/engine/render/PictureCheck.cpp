/*
 * Checks a PNG's signature, declared size and chunk lengths before its bytes reach the decoder.
 * Loading from a path reads the whole file into memory, then goes through the same check and
 * decode as bytes already there. An empty reason means the check passed; otherwise its text is
 * handed back through `why` with a null surface.
 */
#include "engine/render/PictureCheck.h"

#include "engine/render/PngDecoder.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace eng {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A PNG chunk: 4 bytes length, 4 bytes type, the data, 4 bytes CRC.
constexpr size_t kChunkOverhead = 12;
// Far above any picture of ours; a bigger file is not read into memory.
constexpr size_t kMaxFileBytes = size_t{256} << 20;

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

std::string pictureProblem(const uint8_t* data, size_t size) {
    if (data == nullptr || size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0)
        return "not a PNG picture";
    size_t at = sizeof kPngSignature;
    bool first = true;
    for (;;) {
        // `at` never passes `size`, since each chunk was checked to fit before stepping over it,
        // so this subtraction cannot wrap.
        if (size - at < kChunkOverhead) return "cut off after byte " + std::to_string(at) + " (no IEND chunk)";
        const uint32_t length = bigEndian32(data + at);
        const std::string type(reinterpret_cast<const char*>(data + at + 4), 4);
        // Compared with the bytes left rather than added to `at`, so a huge length cannot
        // overflow. PNG itself limits lengths to 2^31 - 1.
        if (length > 0x7FFFFFFFu || length > size - at - kChunkOverhead)
            return "its " + type + " chunk at byte " + std::to_string(at) + " declares " + std::to_string(length) +
                   " bytes, past the end of the file (" + std::to_string(size) + " bytes)";
        if (first) {
            // Width and height are the first 8 data bytes, so a shorter chunk would have other
            // bytes read as its size.
            if (type != "IHDR" || length < 8) return "no IHDR chunk at its start";
            const uint32_t w = bigEndian32(data + at + 8);
            const uint32_t h = bigEndian32(data + at + 12);
            const std::string dims = std::to_string(w) + " x " + std::to_string(h);
            if (w == 0 || h == 0) return "declares an empty size " + dims;
            // Multiplied in 64 bits so the product cannot wrap. 4096 x 4096 is exactly 64 MiB and
            // passes; 8192 x 8192 fits the side limit but needs 256 MiB and is refused.
            if (w > kMaxPictureSide || h > kMaxPictureSide || uint64_t{w} * h * 4 > kMaxPictureBytes)
                return "declares " + dims + " pixels, larger than the game can use (at most " +
                       std::to_string(kMaxPictureSide) + " on a side and " + std::to_string(kMaxPictureBytes >> 20) +
                       " MiB decoded)";
            first = false;
        }
        // Moves on by at least 12 bytes, so the loop ends; a 13-byte IHDR takes `at` from 8 to 33.
        // The CRC is stepped over, not compared.
        at += kChunkOverhead + length;
        if (type == "IEND") return {};
    }
}

SurfacePtr decodeCheckedPicture(const uint8_t* data, size_t size, std::string& why, const KeptSize& keptSize) {
    why = pictureProblem(data, size);
    if (!why.empty()) return nullptr;
    return decodePng(data, size, why, keptSize);
}

SurfacePtr loadCheckedPicture(const std::string& path, std::string& why, const KeptSize& keptSize) {
    // Opened at its end, so tellg() gives the file's size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "cannot be opened";
        return nullptr;
    }
    const std::streamoff end = in.tellg();
    if (end < 0 || static_cast<uint64_t>(end) > kMaxFileBytes) {
        why = end < 0 ? "cannot be read" : "a file of " + std::to_string(end) + " bytes, too large for a picture";
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(end));
    in.seekg(0);
    // An empty file skips the read and is then refused as not a PNG.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), end)) {
        why = "cannot be read";
        return nullptr;
    }
    return decodeCheckedPicture(bytes.data(), bytes.size(), why, keptSize);
}

}  // namespace eng
