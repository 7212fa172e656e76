/*
 * Turns a particle description in property-list XML into a ParticleDescription, from text in
 * memory or from a named file. The parser walks the key and value pairs of the top dict and looks
 * each key up in a table of setters; a setter checks the value, then writes its field. Helpers
 * report trouble by throwing ParseError, which parseParticleDescription turns into an empty result
 * with a message. loadParticleDescription adds the file lookup, a size limit and two caches under
 * one mutex, remembering failures as well as successes.
 */
#include "engine/particles/ParticleDescription.h"

#include "engine/base/Log.h"
#include "engine/store/FileUtils.h"

#include <zlib.h>
#include <pugixml.hpp>

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <unordered_map>

namespace {
constexpr eng::LogTag kLog{"particles"};
}  // namespace

namespace eng {
namespace {

// An embedded picture bigger than this once inflated is refused: no particle texture needs it, and a
// hostile file must not be able to balloon into gigabytes.
constexpr size_t kMaxTextureBytes = 16u * 1024u * 1024u;

// Carries a finished message from any depth of the value readers up to parseParticleDescription.
// It does not derive from std::exception, so it needs its own catch there.
struct ParseError {
    std::string message;
};

// Returns a view into the caller's text, valid only as long as that text. It tests a fixed set of
// characters, so the locale plays no part.
std::string_view trim(std::string_view s) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string quoted(std::string_view text) {
    // Keep error lines short and printable whatever the file holds.
    std::string out;
    // Control characters become '?', so a line break in the file cannot split the message. Bytes
    // from 0x80 up pass unchanged, and the cut at 40 counts bytes, not characters.
    for (char c : text.substr(0, 40)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (text.size() > 40) out += "...";
    return "'" + out + "'";
}

// Accepts a number only when the whole trimmed text is one; an empty text or trailing characters
// such as "12px" give nullopt.
std::optional<double> parseNumber(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // strtod, not std::from_chars: not every standard library has the floating-point overload. The checks
    // keep from_chars' grammar: no second '+' nor space in front, no hexadecimal.
    const std::string digits(text);
    if (digits.empty() || digits.front() == '+' || std::isspace(static_cast<unsigned char>(digits.front())) ||
        digits.find_first_of("xX") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so a stale ERANGE would reject a
    // good number.
    errno = 0;
    const double value = std::strtod(digits.c_str(), &end);
    if (errno == ERANGE || end != digits.c_str() + digits.size()) return std::nullopt;
    // strtod also reads "inf" and "nan" without any error, so they have to be turned away here.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Reads either numeric tag alike, so <integer> may hold a fraction; callers that need a whole
// number check that themselves. An empty element fails as not a number.
double numberValue(const pugi::xml_node& value, const std::string& key) {
    const std::string_view tag = value.name();
    if (tag != "real" && tag != "integer") {
        throw ParseError{"key '" + key + "' needs a <real> or <integer>, found <" + std::string(tag) + ">"};
    }
    const auto number = parseNumber(value.child_value());
    if (!number) throw ParseError{"key '" + key + "' has " + quoted(value.child_value()) + ", not a finite number"};
    return *number;
}

// Every float in the struct is later multiplied and added; keep them in a range where that stays finite.
float floatValue(const pugi::xml_node& value, const std::string& key) {
    const double v = numberValue(value, key);
    // Checked while still a double, before narrowing to float. Both limits themselves are allowed.
    if (std::fabs(v) > 1e9)
        throw ParseError{"key '" + key + "' value " + quoted(value.child_value()) + " is out of range"};
    return static_cast<float>(v);
}

int intValue(const pugi::xml_node& value, const std::string& key, int lo, int hi) {
    const double v = numberValue(value, key);
    // The range is tested on the double first, because converting a value that does not fit into
    // int is undefined. Then 3.0 passes and 3.5 is refused.
    if (v < lo || v > hi || v != std::floor(v)) {
        throw ParseError{"key '" + key + "' value " + quoted(value.child_value()) + " must be a whole number from " +
                         std::to_string(lo) + " to " + std::to_string(hi)};
    }
    return static_cast<int>(v);
}

// Property lists write booleans as empty tags, so the tag name is the value. For a number, zero is
// false and everything else is true.
bool boolValue(const pugi::xml_node& value, const std::string& key) {
    const std::string_view tag = value.name();
    if (tag == "true") return true;
    if (tag == "false") return false;
    if (tag == "real" || tag == "integer") return numberValue(value, key) != 0.0;
    throw ParseError{"key '" + key + "' needs <true/>, <false/> or a number, found <" + std::string(tag) + ">"};
}

std::string stringValue(const pugi::xml_node& value, const std::string& key) {
    if (std::string_view(value.name()) != "string") {
        throw ParseError{"key '" + key + "' needs a <string>, found <" + std::string(value.name()) + ">"};
    }
    return std::string(value.child_value());
}

// Returns the number as written in the file. 770, which is 0x302, passes; 2 lies within intValue's
// range but is refused below.
int blendFactor(const pugi::xml_node& value, const std::string& key) {
    const int v = intValue(value, key, 0, 0xffff);
    // ZERO, ONE, and the colour/alpha factors SRC_COLOR (0x300) to SRC_ALPHA_SATURATE (0x308).
    if (v == 0 || v == 1 || (v >= 0x300 && v <= 0x308)) return v;
    throw ParseError{"key '" + key + "' value " + std::to_string(v) + " is not a known blend factor"};
}

// Collects 6 bits per character and emits 3 bytes for every 4 characters: "TWFu" gives 19, 22, 5
// and 46, which join to 0x4D616E, the bytes of "Man". Missing '=' padding is tolerated, because
// the tail is worked out from the number of characters left over.
std::vector<uint8_t> decodeBase64(std::string_view text, const std::string& key) {
    static const std::array<int8_t, 256> table = [] {
        std::array<int8_t, 256> t{};
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
        return t;
    }();
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;  // files wrap the data in lines
        if (c == '=') {
            padding = true;
            continue;
        }
        // Once padding has begun, only more '=' or white space may follow; data after it means the
        // text is damaged or joined from two pieces.
        if (padding || table[c] < 0) throw ParseError{"key '" + key + "' is not valid base64 data"};
        bits = (bits << 6) | static_cast<uint32_t>(table[c]);
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(bits >> 16));
            out.push_back(static_cast<uint8_t>(bits >> 8));
            out.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // One leftover character carries only 6 bits, too few for a byte.
    if (count == 1) throw ParseError{"key '" + key + "' is not valid base64 data (truncated)"};
    // Two characters hold 12 bits, of which the top 8 are the byte: "TQ==" gives 1232, and 1232 >>
    // 4 is 77, 'M'.
    if (count == 2) out.push_back(static_cast<uint8_t>(bits >> 4));
    // Three characters hold 18 bits: two bytes and 2 spare bits, which are dropped. "TWE=" yields
    // "Ma".
    if (count == 3) {
        out.push_back(static_cast<uint8_t>(bits >> 10));
        out.push_back(static_cast<uint8_t>(bits >> 2));
    }
    return out;
}

// Inflates through a fixed buffer, so the size limit is applied while the output grows and no size
// claimed by the file is relied on. Once initialised, the stream must be released with inflateEnd
// before each throw, as z_stream has no destructor. Bytes after the end of the compressed stream
// are ignored.
std::vector<uint8_t> inflateAny(const std::vector<uint8_t>& packed, const std::string& key) {
    z_stream zs{};
    // 15 + 32: accept both gzip and zlib headers.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) throw ParseError{"key '" + key + "': cannot start zlib"};
    std::vector<uint8_t> out;
    std::array<uint8_t, 16384> buffer{};
    // zlib's next_in may be declared without const, though inflate only reads through it. The cast
    // of the size below fits because embeddedTexture limits the text before decoding.
    zs.next_in = const_cast<Bytef*>(packed.data());
    zs.avail_in = static_cast<uInt>(packed.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = buffer.data();
        zs.avail_out = static_cast<uInt>(buffer.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            throw ParseError{"key '" + key + "' holds damaged compressed data"};
        }
        // avail_out is the room left over, so the difference is what this round produced.
        out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - zs.avail_out));
        // Checked after every round, so the output passes the limit by at most one 16 KiB buffer
        // before it is refused. Exactly 16 MiB is accepted.
        if (out.size() > kMaxTextureBytes) {
            inflateEnd(&zs);
            throw ParseError{"key '" + key + "' inflates to more than 16 MiB"};
        }
        // With the input used up and room left in the buffer, inflate has nothing more to give,
        // yet the end marker never came. A full buffer is different: output may still be pending,
        // so the loop goes round again.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            inflateEnd(&zs);
            throw ParseError{"key '" + key + "' holds truncated compressed data"};
        }
    }
    inflateEnd(&zs);
    return out;
}

// Returns the picture's bytes, either stored directly as PNG or unpacked from gzip or zlib data.
// The unpacked bytes are not checked to be a picture here.
std::vector<uint8_t> embeddedTexture(const pugi::xml_node& value, const std::string& key) {
    const std::string text = stringValue(value, key);
    // An empty value is not an error; it leaves the description without embedded picture bytes.
    if (trim(text).empty()) return {};
    // Tested before decoding, so oversized text never gets a second buffer of decoded bytes.
    if (text.size() > 4 * kMaxTextureBytes) throw ParseError{"key '" + key + "' is larger than 64 MiB"};
    std::vector<uint8_t> raw = decodeBase64(text, key);
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 8-byte PNG signature decides: data that starts with it is already a picture, and
    // inflating it would fail.
    if (raw.size() >= sizeof kPng && std::memcmp(raw.data(), kPng, sizeof kPng) == 0) return raw;
    // Reached by text with only padding in it, such as "==".
    if (raw.empty()) throw ParseError{"key '" + key + "' decodes to nothing"};
    return inflateAny(raw, key);
}

using Setter = std::function<void(ParticleDescription&, const pugi::xml_node&, const std::string&)>;

// Maps each known key to the code that reads it. The table is built once, on first use, and only
// read afterwards, so threads can share it without a lock. To support another key, add an entry
// here; parseDict needs no change.
const std::unordered_map<std::string, Setter>& setters() {
    static const std::unordered_map<std::string, Setter> table = [] {
        std::unordered_map<std::string, Setter> t;
        auto real = [&t](const char* key, float ParticleDescription::*field) {
            // The stored lambda copies the member pointer. Capturing t or the helper's parameters
            // by reference would dangle, since the table outlives this builder.
            t[key] = [field](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
                d.*field = floatValue(v, k);
            };
        };
        auto colour = [&t](const std::string& prefix, ParticleColor ParticleDescription::*field) {
            const std::pair<const char*, float ParticleColor::*> parts[] = {{"Red", &ParticleColor::r},
                                                                            {"Green", &ParticleColor::g},
                                                                            {"Blue", &ParticleColor::b},
                                                                            {"Alpha", &ParticleColor::a}};
            for (const auto& [name, part] : parts) {
                // Joins prefix and part, so "startColor" and "Red" give the key "startColorRed",
                // which writes startColor.r.
                t[prefix + name] = [field, part = part](ParticleDescription& d, const pugi::xml_node& v,
                                                        const std::string& k) { (d.*field).*part = floatValue(v, k); };
            }
        };
        t["maxParticles"] = [](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
            // Editors sometimes save the count as a real ("150.0" or even "150.5"): keep its whole part.
            const double count = std::trunc(numberValue(v, k));
            // Tested after truncation, so -0.5 counts as 0 and is accepted, while -1 is refused.
            if (count < 0 || count > kMaxParticlesLimit) {
                throw ParseError{"key '" + k + "' value " + quoted(v.child_value()) + " must be from 0 to " +
                                 std::to_string(kMaxParticlesLimit)};
            }
            d.maxParticles = static_cast<int>(count);
        };
        t["emitterType"] = [](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
            // The range check comes before the cast, so no number other than 0 or 1 becomes an
            // EmitterType.
            d.emitterType = static_cast<ParticleDescription::EmitterType>(intValue(v, k, 0, 1));
        };
        t["blendFuncSource"] = [](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
            d.blendFuncSource = blendFactor(v, k);
        };
        t["blendFuncDestination"] = [](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
            d.blendFuncDestination = blendFactor(v, k);
        };
        t["rotationIsDir"] = [](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
            d.rotationIsDir = boolValue(v, k);
        };
        t["textureFileName"] = [](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
            d.textureFileName = std::string(trim(stringValue(v, k)));
        };
        t["textureImageData"] = [](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
            d.textureImageData = embeddedTexture(v, k);
        };
        real("angle", &ParticleDescription::angle);
        real("angleVariance", &ParticleDescription::angleVariance);
        real("duration", &ParticleDescription::duration);
        colour("startColor", &ParticleDescription::startColor);
        colour("startColorVariance", &ParticleDescription::startColorVariance);
        colour("finishColor", &ParticleDescription::finishColor);
        colour("finishColorVariance", &ParticleDescription::finishColorVariance);
        real("startParticleSize", &ParticleDescription::startParticleSize);
        real("startParticleSizeVariance", &ParticleDescription::startParticleSizeVariance);
        real("finishParticleSize", &ParticleDescription::finishParticleSize);
        real("finishParticleSizeVariance", &ParticleDescription::finishParticleSizeVariance);
        real("sourcePositionx", &ParticleDescription::sourcePositionX);
        real("sourcePositiony", &ParticleDescription::sourcePositionY);
        real("sourcePositionVariancex", &ParticleDescription::sourcePositionVarianceX);
        real("sourcePositionVariancey", &ParticleDescription::sourcePositionVarianceY);
        real("rotationStart", &ParticleDescription::rotationStart);
        real("rotationStartVariance", &ParticleDescription::rotationStartVariance);
        real("rotationEnd", &ParticleDescription::rotationEnd);
        real("rotationEndVariance", &ParticleDescription::rotationEndVariance);
        real("gravityx", &ParticleDescription::gravityX);
        real("gravityy", &ParticleDescription::gravityY);
        real("speed", &ParticleDescription::speed);
        real("speedVariance", &ParticleDescription::speedVariance);
        real("radialAcceleration", &ParticleDescription::radialAcceleration);
        // Editors write the variances in the short form; the long form is accepted as well.
        real("radialAccelVariance", &ParticleDescription::radialAccelerationVariance);
        // Both spellings write the same field; if a file has both, the one that comes later in the
        // file wins.
        real("radialAccelerationVariance", &ParticleDescription::radialAccelerationVariance);
        real("tangentialAcceleration", &ParticleDescription::tangentialAcceleration);
        real("tangentialAccelVariance", &ParticleDescription::tangentialAccelerationVariance);
        real("tangentialAccelerationVariance", &ParticleDescription::tangentialAccelerationVariance);
        real("maxRadius", &ParticleDescription::maxRadius);
        real("maxRadiusVariance", &ParticleDescription::maxRadiusVariance);
        real("minRadius", &ParticleDescription::minRadius);
        real("minRadiusVariance", &ParticleDescription::minRadiusVariance);
        real("rotatePerSecond", &ParticleDescription::rotatePerSecond);
        real("rotatePerSecondVariance", &ParticleDescription::rotatePerSecondVariance);
        real("particleLifespan", &ParticleDescription::particleLifespan);
        real("particleLifespanVariance", &ParticleDescription::particleLifespanVariance);
        return t;
    }();
    return table;
}

// Starts from the struct's defaults and overwrites what the dict mentions, so an absent key keeps
// its default and a repeated key takes its last value. The first bad value throws, and the
// half-filled description is dropped.
ParticleDescription parseDict(const pugi::xml_node& dict) {
    ParticleDescription d;
    const auto& table = setters();
    pugi::xml_node child = dict.first_child();
    // Skips comments and stray text between elements; a null node passes through and ends the
    // loop.
    const auto nextElement = [](pugi::xml_node n) {
        while (n && n.type() != pugi::node_element) n = n.next_sibling();
        return n;
    };
    for (child = nextElement(child); child; child = nextElement(child.next_sibling())) {
        if (std::string_view(child.name()) != "key") {
            throw ParseError{"expected a <key> in the <dict>, found <" + std::string(child.name()) + ">"};
        }
        const std::string key(trim(child.child_value()));
        const pugi::xml_node value = nextElement(child.next_sibling());
        // Two keys in a row mean the first lost its value. Without this test the second key would
        // be taken as the value, and the pairs after it would be read out of step.
        if (!value || std::string_view(value.name()) == "key") throw ParseError{"key '" + key + "' has no value"};
        // Unknown keys are skipped along with their values, which are not checked, so files with
        // extra settings still load.
        if (auto it = table.find(key); it != table.end()) it->second(d, value, key);
        // Moves onto the value, so the loop's step continues with the element after it. Elements
        // nested inside a value are not visited.
        child = value;
    }
    return d;
}

}  // namespace

std::optional<ParticleDescription> parseParticleDescription(std::string_view xml, std::string* error) {
    // The message is optional: callers that pass a null error still get nullopt.
    const auto fail = [error](std::string message) -> std::optional<ParticleDescription> {
        if (error != nullptr) *error = std::move(message);
        return std::nullopt;
    };
    try {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed =
            doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!parsed) {
            return fail(std::string("not well-formed XML (") + parsed.description() + " at byte " +
                        std::to_string(parsed.offset) + ")");
        }
        pugi::xml_node root = doc.document_element();
        // A bare <dict> as the document element is accepted too. A plist without a dict leaves
        // root null, which the next test reports.
        if (std::string_view(root.name()) == "plist") root = root.child("dict");
        if (!root || std::string_view(root.name()) != "dict") return fail("no <plist><dict> at the top of the file");
        return parseDict(root);
    } catch (const ParseError& e) {
        return fail(e.message);
    } catch (const std::exception& e) {
        // Catches library failures such as running out of memory, so they too come back as a
        // message.
        return fail(std::string("cannot read: ") + e.what());
    }
}

namespace {
// A description file larger than this is refused unread: a real one, with its picture embedded, is a few
// dozen KiB, and a padded one took seconds and hundreds of MiB to parse in the frame that used it.
constexpr uintmax_t kMaxDescriptionFileBytes = 4u << 20;

// Each description is read and parsed once: "name|path" of every one that failed (not read, parsed and
// logged again at every emitter) and of every one that parsed (handed out again as parsed).
std::mutex cacheMutex;
std::set<std::string> failed;
std::unordered_map<std::string, ParticleDescription> parsed;
}  // namespace

// Clears the successes too, despite the name, so the next load of any description reads its file
// again. Descriptions already handed out are copies and are unaffected.
void forgetFailedParticleDescriptions() {
    std::lock_guard lock(cacheMutex);
    failed.clear();
    parsed.clear();
}

std::optional<ParticleDescription> loadParticleDescription(const std::string& name) {
    const std::string path = FileUtils::instance().fullPathForFilename(name);
    // The path is part of the key, so a name that resolves to a different file later is loaded
    // afresh. A name that was not found is stored with an empty path, and that failure no longer
    // applies once the name resolves.
    const std::string cacheKey = name + "|" + path;
    {
        // Held only for the lookup. Reading and parsing run unlocked, so a slow file does not hold
        // up other threads, though two of them may parse the same new file at once.
        std::lock_guard lock(cacheMutex);
        if (failed.count(cacheKey) != 0) return std::nullopt;
        if (const auto it = parsed.find(cacheKey); it != parsed.end()) return it->second;
    }
    // Must be called without cacheMutex held, since it locks it. Recording the key makes later
    // calls return nullopt without logging again.
    auto fail = [&](const std::string& why) -> std::optional<ParticleDescription> {
        log(kLog, "%s", why.c_str());
        std::lock_guard lock(cacheMutex);
        failed.insert(cacheKey);
        return std::nullopt;
    };
    if (path.empty()) return fail("particle description '" + name + "' not found in the search paths");
    std::error_code ec;
    // If the size cannot be determined, the check is passed over and the read below decides.
    if (const uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > kMaxDescriptionFileBytes)
        return fail("particle description '" + name + "' (" + path + ") is " + std::to_string(size) +
                    " bytes, more than the " + std::to_string(kMaxDescriptionFileBytes) + " a description may be");
    const auto bytes = FileUtils::instance().readFile(path);
    if (!bytes) return fail("particle description '" + name + "' could not be read from '" + path + "'");
    std::string error;
    auto description =
        parseParticleDescription(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &error);
    if (!description) return fail("particle description '" + name + "' is broken: " + error);
    // Set before caching, so copies from the cache carry the path as well.
    description->sourcePath = path;
    std::lock_guard lock(cacheMutex);
    // emplace keeps an existing entry, so when two threads parsed the same file the first result
    // stays.
    parsed.emplace(cacheKey, *description);
    return description;
}

}  // namespace eng
