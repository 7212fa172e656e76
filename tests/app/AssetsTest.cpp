// Every asset the game loads by name is listed in art/manifest.txt. These tests check that each
// listed file sits in exactly one of the four search-path folders (so the search order can never
// pick a wrong twin), that it loads the way the game will load it, and that it keeps the sizes the
// play relies on (a 160-unit floor block, 2,048-unit backgrounds, tips cards that fit the overlay).

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/RowName.h"

namespace fs = std::filesystem;

namespace octotap {

namespace {

// A manifest path must start with one of these names and a slash. checkEntry also looks in the
// other three for a file of the same name, so a new asset folder has to be added here before its
// files pass.
const std::vector<std::string> kFolders = {"res", "particle", "pixelgames", "sound"};

fs::path assetsDir() { return fs::path(OCTOTAP_SOURCE_ASSETS); }
// The art folder lies next to the assets folder, not inside it, so the manifest itself is never
// met by the walk over the asset folders.
fs::path manifestPath() { return assetsDir().parent_path() / "art" / "manifest.txt"; }

// One size demand on a picture. The fields a kind doesn't use stay 0 and checkSize doesn't look at
// them: "width 160" gives w = 160, h = 0.
struct SizeRule {
    std::string kind;  // size, min, max, width, height
    int w = 0;
    int h = 0;
};

struct Entry {
    std::string path;  // relative to assets/
    std::vector<SizeRule> rules;
    // 1-based line in the manifest, kept so that a failing asset can be traced to the line that
    // lists it.
    int line = 0;
    std::vector<std::string> sameAs;  // pictures (relative to assets/) this one must match in size
};

struct Manifest {
    std::vector<Entry> entries;
    // Parse errors are collected rather than thrown, so one run reports every bad line and the
    // good entries are still usable.
    std::vector<std::string> errors;
};

// Reads "WxH" with both numbers above zero. The counts from stoi must cover each part whole, since
// stoi alone would take "160x20px" as 160 by 20. On false, w and h may already have been changed.
bool parseDims(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        w = std::stoi(s.substr(0, x), &used);
        if (used != x) return false;
        h = std::stoi(s.substr(x + 1), &used);
        // The second part has size - x - 1 characters: for "160x200" x is 3, so used must be 7 - 3
        // - 1 = 3.
        return used == s.size() - x - 1 && w > 0 && h > 0;
    } catch (...) {
        // stoi throws on a part with no digits ("x200") and on a number too big for an int; both
        // count as a malformed size.
        return false;
    }
}

// Each line is a path followed by pairs of rule and value, split on white space. A bad pair adds
// an error and ends its line, but the entry is kept with the rules read before it, so its file is
// still checked. The name is used only in the error texts.
Manifest parseManifest(std::istream& in, const std::string& name) {
    Manifest m;
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before comments and blank lines are skipped, so the number matches what an
        // editor shows.
        ++lineNo;
        std::istringstream line(raw);
        std::string path;
        if (!(line >> path) || path[0] == '#') continue;
        Entry e{path, {}, lineNo, {}};
        std::string kind;
        while (line >> kind) {
            std::string value;
            SizeRule r{kind};
            bool ok = static_cast<bool>(line >> value);
            if (ok && (kind == "size" || kind == "min" || kind == "max")) {
                ok = parseDims(value, r.w, r.h);
            } else if (ok && kind == "same") {
                // Only the extension is judged here; whether the twin exists and loads is left to
                // checkPicture.
                ok = fs::path(value).extension() == ".png";
                if (ok) {
                    e.sameAs.push_back(value);
                    // Skips the push below: a twin goes into sameAs, and a "same" entry among the
                    // rules would be one that checkSize has no test for.
                    continue;
                }
            } else if (ok && (kind == "width" || kind == "height")) {
                try {
                    size_t used = 0;
                    int v = std::stoi(value, &used);
                    // The whole value must be the number, so "160px" is refused: stoi stops after
                    // 3 of its 5 characters.
                    ok = used == value.size() && v > 0;
                    (kind == "width" ? r.w : r.h) = v;
                } catch (...) {
                    ok = false;
                }
            } else {
                // Reached by an unknown rule name and also by a known one with no value after it,
                // such as a line ending in "width".
                ok = false;
            }
            if (!ok) {
                m.errors.push_back(name + ":" + std::to_string(lineNo) + ": bad size rule '" + kind + " " + value +
                                   "' for " + path +
                                   " (use size WxH, min WxH, max WxH, width W, height H or same PICTURE)");
                break;
            }
            e.rules.push_back(r);
        }
        m.entries.push_back(e);
    }
    return m;
}

// An unreadable manifest comes back as one error and no entries, which the first AssetManifest
// test turns into a failure.
Manifest loadManifest() {
    std::ifstream in(manifestPath());
    if (!in) return Manifest{{}, {"cannot read " + manifestPath().string()}};
    return parseManifest(in, "art/manifest.txt");
}

// Returns the first broken rule as a message, or an empty string when all hold; the other checkers
// report in the same way. For min and max one side out of range is enough to fail: 160x200 breaks
// "max 159x300" by its width alone.
std::string checkSize(const std::string& name, int w, int h, const std::vector<SizeRule>& rules) {
    std::string got = std::to_string(w) + "x" + std::to_string(h);
    for (const auto& r : rules) {
        std::string want = std::to_string(r.w) + "x" + std::to_string(r.h);
        if (r.kind == "size" && (w != r.w || h != r.h)) return name + " is " + got + ", must be exactly " + want;
        if (r.kind == "min" && (w < r.w || h < r.h)) return name + " is " + got + ", must be at least " + want;
        if (r.kind == "max" && (w > r.w || h > r.h)) return name + " is " + got + ", must be at most " + want;
        if (r.kind == "width" && w != r.w) return name + " is " + got + ", must be " + std::to_string(r.w) + " wide";
        if (r.kind == "height" && h != r.h) return name + " is " + got + ", must be " + std::to_string(r.h) + " tall";
    }
    return {};
}

// Loads the picture through SDL_image, compares it with its twins, then applies the size rules, so
// a twin mismatch is reported before a broken rule. The first problem found is the one returned.
std::string checkPicture(const fs::path& file, const std::string& name, const std::vector<SizeRule>& rules,
                         const std::vector<std::string>& sameAs = {}) {
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return name + " does not load as a picture: " + IMG_GetError();
    // The size is copied out because the surface is freed before the comparisons, which leaves the
    // later returns nothing to release.
    const int w = s->w;
    const int h = s->h;
    SDL_FreeSurface(s);
    // Pictures the game swaps on one sprite or lays on one pitch must match in size.
    for (const auto& twin : sameAs) {
        // Manifest twins are relative to the assets folder; an absolute path is taken as it is,
        // which lets the tests below use pictures in a temporary folder.
        const fs::path other = fs::path(twin).is_absolute() ? fs::path(twin) : assetsDir() / twin;
        SDL_Surface* o = IMG_Load(other.string().c_str());
        if (!o) return name + " must be the size of " + twin + ", which does not load: " + IMG_GetError();
        const std::string want = std::to_string(o->w) + "x" + std::to_string(o->h);
        const bool same = o->w == w && o->h == h;
        // Freed before the mismatch return, so both results of the comparison release the twin;
        // the size text and the verdict were taken from it above.
        SDL_FreeSurface(o);
        if (!same) {
            return name + " is " + std::to_string(w) + "x" + std::to_string(h) + ", must be the size of " + twin +
                   " (" + want + ")";
        }
    }
    return checkSize(name, w, h, rules);
}

// Accepts 44,100 Hz, 16-bit, mono samples only, and caps the length. The cap is chosen from the
// name passed in, not from the file's path.
std::string checkWav(const fs::path& file, const std::string& name) {
    SDL_AudioSpec wav{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wav, &buf, &len)) return name + " does not load as WAV: " + SDL_GetError();
    // Only the format and the byte length matter from here on, so the samples are released before
    // any of the returns below.
    SDL_FreeWAV(buf);
    if (wav.freq != 44100) return name + " plays at " + std::to_string(wav.freq) + " Hz, must be 44100 Hz";
    if (wav.format != AUDIO_S16LSB) return name + " is not 16-bit signed samples";
    if (wav.channels != 1) return name + " has " + std::to_string(wav.channels) + " channels, must be mono";
    // Two bytes per sample and one channel, which holds only because the format and channel checks
    // have already passed: 26,460 bytes / (2 x 44,100) = 0.3 s.
    const double seconds = len / (2.0 * wav.freq);
    const bool fanfare = fs::path(name).filename() == "newrecord.wav";
    // The two limits treat their end differently: newrecord.wav may last exactly 1.5 s, while
    // another sound of exactly 0.6 s fails.
    if (fanfare ? seconds > 1.5 : seconds >= 0.6) {
        return name + " lasts " + std::to_string(seconds) + " s, must be " +
               (fanfare ? "at most 1.5 s" : "under 0.6 s");
    }
    return {};
}

// A particle description: an XML property list whose top <dict> pairs each <key> with a value,
// naming a texture that exists beside it and loads.
std::string checkPlist(const fs::path& file, const std::string& name) {
    pugi::xml_document doc;
    auto res = doc.load_file(file.string().c_str());
    if (!res) return name + " is not valid XML: " + res.description();
    auto dict = doc.child("plist").child("dict");
    if (!dict) return name + " has no <plist><dict>";
    std::map<std::string, pugi::xml_node> values;
    // Takes two siblings per round: n is the key and v its value, and setting n to v lets the
    // loop's own step land on the next key. Two keys in a row, or a key at the end, mean a missing
    // value. If a key is repeated, its last value wins.
    for (auto n = dict.first_child(); n; n = n.next_sibling()) {
        if (std::string(n.name()) != "key") return name + ": expected <key> in the dict, found <" + n.name() + ">";
        auto v = n.next_sibling();
        if (!v || std::string(v.name()) == "key") return name + ": key '" + n.child_value() + "' has no value";
        values[n.child_value()] = v;
        n = v;
    }
    for (const char* key : {"maxParticles", "duration", "emitterType", "angle", "particleLifespan", "startParticleSize",
                            "blendFuncSource", "blendFuncDestination", "textureFileName"}) {
        // Uses count, as operator[] would insert the missing key with an empty node.
        if (!values.count(key)) return name + " lacks the key '" + key + "'";
    }
    std::string tex = values["textureFileName"].child_value();
    fs::path texFile = file.parent_path() / tex;
    // The empty name needs its own test: joined to the folder it gives the folder itself, which
    // exists.
    if (tex.empty() || !fs::exists(texFile)) return name + " names texture '" + tex + "', which is not beside it";
    return checkPicture(texFile, name + " texture " + tex, {});
}

// Looks at the first three bytes only: either the "ID3" tag or the 11 set bits that open an MPEG
// audio frame. With FF FB, for example, FB & E0 is E0, so it passes. A file shorter than three
// bytes, or one that cannot be opened, leaves the stream failed and is refused.
std::string checkMp3(const fs::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[3] = {};
    in.read(reinterpret_cast<char*>(head), 3);
    const bool id3 = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
    const bool frame = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
    if (!in || !(id3 || frame)) return name + " does not start like an MP3 stream";
    return {};
}

// Checks the place first, then picks the checker by extension; an empty result means the asset
// passed. The extension is compared case by case, so ".PNG" is refused as one the game does not
// load.
std::string checkEntry(const Entry& e) {
    const auto slash = e.path.find('/');
    const std::string folder = slash == std::string::npos ? "" : e.path.substr(0, slash);
    // Everything after the first slash, so a file in a subfolder is compared with the same
    // relative path in the other folders.
    const std::string base = slash == std::string::npos ? e.path : e.path.substr(slash + 1);
    if (std::find(kFolders.begin(), kFolders.end(), folder) == kFolders.end() || base.empty()) {
        return e.path + " is not in one of res/, particle/, pixelgames/, sound/";
    }
    const fs::path file = assetsDir() / e.path;
    if (!fs::is_regular_file(file)) return e.path + " is missing";
    for (const auto& other : kFolders) {
        if (other != folder && fs::exists(assetsDir() / other / base)) {
            return base + " is in both " + folder + "/ and " + other + "/; the search order could pick the wrong one";
        }
    }
    const std::string ext = file.extension().string();
    if (ext == ".png") return checkPicture(file, e.path, e.rules, e.sameAs);
    // A rule on a sound or particle file would otherwise be dropped without a word, leaving the
    // manifest to promise something no test checks.
    if (!e.rules.empty() || !e.sameAs.empty()) return e.path + " has size rules, but only pictures have sizes";
    if (ext == ".wav") return checkWav(file, e.path);
    if (ext == ".plist") return checkPlist(file, e.path);
    if (ext == ".mp3") return checkMp3(file, e.path);
    return e.path + " has an extension the game does not load";
}

std::string testName(const testing::TestParamInfo<Entry>& info) {
    std::string s = info.param.path;
    for (auto& c : s) {
        // The cast is needed because isalnum is undefined for a negative char, which a non-ASCII
        // byte can be.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return s.empty() ? "empty" : s;
}

// Runs while the tests are being registered, before any of them starts, so it passes over the
// parse errors; the first AssetManifest test loads the manifest again and reports them.
std::vector<Entry> manifestEntries() {
    auto m = loadManifest();
    return m.entries;
}

// A folder for one test's files, removed with its contents when the test leaves scope. The process
// id keeps test processes running side by side apart, and the counter separates folders within one
// process.
class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("octotap-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
    static inline int counter_ = 0;
};

// Writes a silent PCM file: a 44-byte header, then zeros. The rate, channels and bits are free so
// that the tests can make files checkWav must refuse. 0.3 s of 16-bit mono at 44,100 Hz is 13,230
// frames, or 26,460 bytes.
void writeWav(const fs::path& file, int rate, int channels, int bits, double seconds) {
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    const uint32_t bytes = frames * static_cast<uint32_t>(channels * (bits / 8));
    std::ofstream out(file, std::ios::binary);
    // Writes the number's bytes as they lie in memory. WAV fields are little-endian, so this
    // relies on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the data.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    out.write("data", 4);
    u32(bytes);
    std::string zeros(bytes, '\0');
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

TEST(AssetManifest, ParsesWithoutErrorsAndListsEachFileOnce) {
    auto m = loadManifest();
    for (const auto& err : m.errors) ADD_FAILURE() << err;
    ASSERT_FALSE(m.entries.empty()) << "no entries in " << manifestPath();
    std::set<std::string> seen;
    for (const auto& e : m.entries) {
        EXPECT_TRUE(seen.insert(e.path).second) << "art/manifest.txt:" << e.line << ": " << e.path << " listed twice";
    }
}

// Walks the disk instead of the manifest, so it also covers files that nobody listed. The key is
// the bare file name, so two subfolders of one asset folder cannot share a name either.
TEST(AssetManifest, NoFileNameInTwoAssetFolders) {
    std::map<std::string, std::string> owner;
    for (const auto& folder : kFolders) {
        const fs::path dir = assetsDir() / folder;
        // A folder that is absent is passed over, since the directory iterator would throw on it.
        if (!fs::is_directory(dir)) continue;
        for (const auto& f : fs::recursive_directory_iterator(dir)) {
            if (!f.is_regular_file()) continue;
            const std::string name = f.path().filename().string();
            auto [it, fresh] = owner.emplace(name, folder);
            EXPECT_TRUE(fresh) << name << " is in both " << it->second << "/ and " << folder << "/";
        }
    }
}

TEST(AssetManifest, RejectsMalformedSizeRulesNamingTheLine) {
    std::istringstream in(
        "res/a.png min 10x10 same res/z.png\n# comment\n\nres/b.png size 10by10\nres/c.png depth 3\n"
        "res/d.png width\nres/e.png same res/z.wav\n");
    auto m = parseManifest(in, "m.txt");
    // Five entries from seven lines: the comment and the blank line give none, and the four lines
    // with a bad rule still give theirs.
    ASSERT_EQ(m.entries.size(), 5u);
    ASSERT_EQ(m.errors.size(), 4u);
    EXPECT_NE(m.errors[3].find("'same res/z.wav'"), std::string::npos) << m.errors[3];
    EXPECT_NE(m.errors[0].find("m.txt:4"), std::string::npos) << m.errors[0];
    EXPECT_NE(m.errors[1].find("'depth 3'"), std::string::npos) << m.errors[1];
    EXPECT_NE(m.errors[2].find("res/d.png"), std::string::npos) << m.errors[2];
    ASSERT_EQ(m.entries[0].rules.size(), 1u);
    EXPECT_EQ(m.entries[0].rules[0].w, 10);
    EXPECT_EQ(m.entries[0].sameAs, std::vector<std::string>{"res/z.png"});
}

// The checkers must fail where the asset is wrong, or the manifest test proves nothing.
void writePicture(const fs::path& file, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // ASSERT macros need a void function and return only from this one; the calling test goes on,
    // already marked as failed.
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

struct SizeCase {
    const char* name;
    SizeRule rule;
    bool ok;
};

class PictureSizeCheck : public testing::TestWithParam<SizeCase> {};

TEST_P(PictureSizeCheck, PictureSizeRules) {
    const SizeCase& c = GetParam();
    TempDir dir;
    const fs::path file = dir.path() / "pic.png";
    // Width and height differ, so a checker that mixed them up would fail the exact, width and
    // height cases.
    writePicture(file, 160, 200);
    std::string err = checkPicture(file, "pic.png", {c.rule});
    EXPECT_EQ(err.empty(), c.ok) << err;
}

INSTANTIATE_TEST_SUITE_P(AssetCheckers, PictureSizeCheck,
                         testing::Values(SizeCase{"exact size", {"size", 160, 200}, true},
                                         SizeCase{"exact size off by one", {"size", 160, 201}, false},
                                         SizeCase{"floor block width", {"width", 160, 0}, true},
                                         SizeCase{"too narrow", {"width", 161, 0}, false},
                                         SizeCase{"height", {"height", 0, 200}, true},
                                         SizeCase{"below minimum", {"min", 2048, 2048}, false},
                                         SizeCase{"within maximum", {"max", 160, 200}, true},
                                         SizeCase{"above maximum", {"max", 159, 300}, false}),
                         RowName());

TEST(AssetCheckers, PictureSizeRulesOfATwinAndPicturesThatDoNotLoad) {
    TempDir dir;
    const fs::path file = dir.path() / "pic.png";
    writePicture(file, 160, 200);
    writePicture(dir.path() / "taller.png", 160, 201);
    // A picture is its own twin here, the simplest match in size; the next one is a single unit
    // taller and must be refused.
    EXPECT_EQ(checkPicture(file, "pic.png", {}, {file.string()}), "");
    EXPECT_NE(checkPicture(file, "pic.png", {}, {(dir.path() / "taller.png").string()}).find("must be the size of"),
              std::string::npos);
    EXPECT_NE(checkPicture(file, "pic.png", {}, {(dir.path() / "none.png").string()}).find("does not load"),
              std::string::npos);
    // The right extension with the wrong content: the check has to come from decoding, not from
    // the name.
    std::ofstream(dir.path() / "broken.png") << "not a png";
    EXPECT_NE(checkPicture(dir.path() / "broken.png", "broken.png", {}).find("does not load"), std::string::npos);
}

struct WavCase {
    const char* name;
    // Also decides which length limit applies, since checkWav looks for newrecord.wav.
    const char* file;
    int rate, channels, bits;
    double seconds;
    bool ok;
};

class WavCheck : public testing::TestWithParam<WavCase> {};

TEST_P(WavCheck, WavRules) {
    const WavCase& c = GetParam();
    TempDir dir;
    const fs::path file = dir.path() / c.file;
    writeWav(file, c.rate, c.channels, c.bits, c.seconds);
    std::string err = checkWav(file, std::string("sound/") + c.file);
    EXPECT_EQ(err.empty(), c.ok) << err;
}

INSTANTIATE_TEST_SUITE_P(AssetCheckers, WavCheck,
                         testing::Values(WavCase{"short mono effect", "hit.wav", 44100, 1, 16, 0.3, true},
                                         WavCase{"stereo", "hit.wav", 44100, 2, 16, 0.3, false},
                                         WavCase{"wrong rate", "hit.wav", 22050, 1, 16, 0.3, false},
                                         WavCase{"8-bit", "hit.wav", 44100, 1, 8, 0.3, false},
                                         WavCase{"too long for an effect", "hit.wav", 44100, 1, 16, 0.6, false},
                                         WavCase{"fanfare may be longer", "newrecord.wav", 44100, 1, 16, 1.4, true},
                                         WavCase{"fanfare too long", "newrecord.wav", 44100, 1, 16, 1.6, false}),
                         RowName());

// Eight of the nine keys checkPlist asks for. The texture name is left out so that each case can
// add a good one, a bad one, or one without a value.
const std::string kPlistKeys =
    "<key>maxParticles</key><integer>10</integer><key>duration</key><real>-1</real>"
    "<key>emitterType</key><integer>0</integer><key>angle</key><real>90</real>"
    "<key>particleLifespan</key><real>1</real><key>startParticleSize</key><real>8</real>"
    "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>771</integer>";

struct PlistCase {
    const char* name;
    std::string body;
    // Otherwise a part of the message checkPlist must return, so that a case cannot pass by
    // failing for some other reason.
    const char* expect;  // empty: passes
};

class PlistCheck : public testing::TestWithParam<PlistCase> {};

TEST_P(PlistCheck, PlistRules) {
    const PlistCase& c = GetParam();
    TempDir dir;
    // The texture the complete description names. It must be a real picture, because checkPlist
    // loads it as well as looking for it.
    writePicture(dir.path() / "dot.png", 8, 8);
    const fs::path file = dir.path() / "p.plist";
    std::ofstream(file) << c.body;
    std::string err = checkPlist(file, "p.plist");
    if (std::string(c.expect).empty()) {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_NE(err.find(c.expect), std::string::npos) << "got '" << err << "'";
    }
}

INSTANTIATE_TEST_SUITE_P(
    AssetCheckers, PlistCheck,
    testing::Values(
        PlistCase{"complete",
                  "<plist><dict>" + kPlistKeys + "<key>textureFileName</key><string>dot.png</string></dict></plist>",
                  ""},
        PlistCase{"texture not beside it",
                  "<plist><dict>" + kPlistKeys + "<key>textureFileName</key><string>no.png</string></dict></plist>",
                  "not beside it"},
        PlistCase{"missing key", "<plist><dict><key>textureFileName</key><string>dot.png</string></dict></plist>",
                  "lacks"},
        PlistCase{"key without value", "<plist><dict>" + kPlistKeys + "<key>textureFileName</key></dict></plist>",
                  "has no value"},
        PlistCase{"not XML", "<plist><dict>", "not valid XML"}),
    RowName());

// A gauge's fill is placed with its left end this far inside its frame, centred in height, and scaled
// in x up to 1: when full it must still end inside the frame.
struct Gauge {
    const char* name;
    const char* frame;
    const char* fill;
    // Added directly to the fill's width in the test, so it is in the pictures' own pixels: with
    // an inset of 24, a frame 300 wide has room for a fill of up to 276.
    int inset;
};

class AssetFit : public testing::TestWithParam<Gauge> {};

TEST_P(AssetFit, GaugeFillsEndInsideTheirFrames) {
    const Gauge& gauge = GetParam();
    SDL_Surface* frame = IMG_Load((assetsDir() / gauge.frame).string().c_str());
    SDL_Surface* fill = IMG_Load((assetsDir() / gauge.fill).string().c_str());
    if (frame && fill) {
        EXPECT_LE(gauge.inset + fill->w, frame->w) << gauge.fill << " full sticks out of " << gauge.frame;
        // Strictly less, unlike the width: the fill is centred in height, so some of the frame
        // shows above and below it.
        EXPECT_LT(fill->h, frame->h) << gauge.fill << " is taller than " << gauge.frame;
    } else {
        ADD_FAILURE() << gauge.frame << " or " << gauge.fill << " does not load: " << IMG_GetError();
    }
    // Reached in both branches. SDL_FreeSurface ignores null, so it does not matter which of the
    // two failed to load.
    SDL_FreeSurface(frame);
    SDL_FreeSurface(fill);
}

INSTANTIATE_TEST_SUITE_P(Gauges, AssetFit,
                         testing::Values(Gauge{"SwipeFist", "res/sfbarboard.png", "res/sfbar.png", 24},
                                         Gauge{"ComeFly", "res/cfbarboard.png", "res/cfbar.png", 78}),
                         RowName());

}  // namespace

class ManifestAsset : public testing::TestWithParam<Entry> {};

// The manifest line goes into the failure text because the test's own name has lost the path's
// punctuation.
TEST_P(ManifestAsset, IsInOneFolderLoadsAndKeepsItsSize) {
    const std::string err = checkEntry(GetParam());
    EXPECT_EQ(err, "") << "art/manifest.txt:" << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Assets, ManifestAsset, testing::ValuesIn(manifestEntries()), testName);

namespace {

// Size in design units of a pixel-game picture: those games draw at content scale 0.5546875.
struct UnitSize {
    float w = 0;
    float h = 0;
};

// Converts pixels to design units by dividing by the content scale: 71 pixels are 71 / 0.5546875 =
// 128 units. A picture that does not load marks the test as failed and gives a size of 0 by 0, so
// the caller can run on.
UnitSize pixelGameSize(const std::string& name) {
    const std::string file = (assetsDir() / "pixelgames" / name).string();
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) {
        ADD_FAILURE() << "pixelgames/" << name << " does not load: " << IMG_GetError();
        return {};
    }
    const UnitSize size{static_cast<float>(s->w) / 0.5546875f, static_cast<float>(s->h) / 0.5546875f};
    SDL_FreeSurface(s);
    return size;
}

}  // namespace

// Game 7's play rests on these heights: the hero stands on a platform (placed at two thirds of the
// bottom spikes' height, its body offset by type) clear of the bottom spikes and below every enemy
// patrol, and a leap of 1,600 units that meets no enemy must reach the top spikes' body.
TEST(PixelGameArt, StartPlatformsPutTheHeroWhereItsLeapReachesTheTopSpikes) {
    // The same height as GameApp::kDesignResolution; the literal has to follow if that changes.
    const float screenH = 2048;
    const float bottomSpikes = pixelGameSize("ding2.png").h;
    // Half the picture's height below 2,053: a picture 128 units tall gives 2,053 - 64 = 1,989.
    const float topSpikesUnderside = screenH + 5 - pixelGameSize("ding1.png").h / 2;
    // 2,048 / 3 + 300 is about 982.7 units above the bottom; the check below takes the enemy's
    // radius off this.
    const float lowestPatrol = screenH / 3 + 300;
    const float bodyOffset[] = {30, 6, 0};
    for (int type = 1; type <= 3; ++type) {
        // The height the hero's feet rest at. With bottom spikes of 90 and a type 1 platform of 70
        // it is 60 + 70 - 30 = 100, above the spikes. In general the platform less its offset must
        // be taller than a third of the spikes.
        const float floor =
            2 * bottomSpikes / 3 + pixelGameSize("platform" + std::to_string(type) + ".png").h - bodyOffset[type - 1];
        EXPECT_GT(floor, bottomSpikes) << "platform" << type << ": the hero would stand among the spike points";
        // Every hero is tried on every platform, 15 pairs, because the two limits pull apart: a
        // short hero may miss the top spikes, and a tall one may touch a patrol.
        for (int hero = 1; hero <= 5; ++hero) {
            const std::string name = "hero" + std::to_string(hero) + "small.png";
            const float heroH = pixelGameSize(name).h;
            const float enemyRadius = pixelGameSize("enemy1.png").w / 2;
            // 20 units to spare for the height the physics steps lose on the way up.
            EXPECT_GT(floor + heroH + 1600 - 20, topSpikesUnderside) << name << " on platform" << type;
            // The hero's head must stay under the lower edge of an enemy on the lowest patrol, or
            // it would be hit while still standing on the platform.
            EXPECT_LT(floor + heroH, lowestPatrol - enemyRadius) << name << " on platform" << type;
        }
    }
}

}  // namespace octotap
