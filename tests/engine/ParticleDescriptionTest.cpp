// Reading particle descriptions: values with their units, embedded textures, and every broken file
// turned into a clear error instead of a crash or a half-read effect.

#include "engine/TempDir.h"
#include "engine/base/LogCapture.h"
#include "engine/particles/ParticleDescription.h"
#include "engine/store/FileUtils.h"
#include "support/RowName.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using eng::ParticleDescription;

namespace {

// Checks how a particle effect's plist becomes a ParticleDescription or a named error. The fixture
// tests load files by name through the shared FileUtils, with the search path pointed at the test
// data, and compare fields, the unpacked texture and log lines. The parameterised tests skip the
// disk: they pass XML strings to parseParticleDescription and look for a piece of the error text.
// The loader remembers both parsed and failed files for the whole process, so tests that expect a
// log line first make it forget its failures.
const std::string kDataDir = std::string(OCTOTAP_TEST_DATA) + "/particles";

// Reads the file byte for byte: binary mode prevents line-end translation and the stream buffer
// iterators skip no whitespace. A file that can't be opened gives an empty vector, not an error.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Packs each three bytes into 24 bits and writes them as four letters of six bits. A short last
// group is filled with zero bits and padded: the single byte 1 gives v = 0x010000, so the letters
// are 0 and 16, then two pads, "AQ==". Empty input gives an empty string.
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? abc[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? abc[v & 63] : '=';
    }
    return out;
}

// Makes a zlib stream, not a gzip one. The buffer starts at the worst-case size from
// compressBound; compress2 then overwrites size with the length really written, so without the
// resize the result would end in stray zero bytes.
std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9);
    out.resize(size);
    return out;
}

// Puts the body into the dict as it stands, with no escaping or checking, so a case can pass a key
// without a value or a value without a key.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

class ParticleDescriptionFiles : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = eng::FileUtils::instance();
        // FileUtils is one instance for the whole test program, so its paths are kept here and put
        // back in TearDown in the same order; otherwise later tests would search this folder.
        saved_ = files.searchPaths();
        files.clearSearchPaths();
        files.addSearchPath(kDataDir);
        files.purgeCachedEntries();
        files.resetNotFoundLog();
    }
    void TearDown() override {
        auto& files = eng::FileUtils::instance();
        files.clearSearchPaths();
        for (const auto& p : saved_) files.addSearchPath(p);
        files.purgeCachedEntries();
    }
    std::vector<std::string> saved_;
};

// The expected numbers are those written in gravity_fire.plist and must change with it. The
// read-once test below copies the same file and also relies on its 150 particles.
TEST_F(ParticleDescriptionFiles, GravityEmitterValuesAndGzipTexture) {
    const auto d = eng::loadParticleDescription("gravity_fire.plist");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->emitterType, ParticleDescription::EmitterType::Gravity);
    EXPECT_EQ(d->maxParticles, 150);
    EXPECT_FLOAT_EQ(d->particleLifespan, 0.75f);  // s
    EXPECT_FLOAT_EQ(d->particleLifespanVariance, 0.25f);
    EXPECT_FLOAT_EQ(d->emissionRate(), 200.0f);  // 150 particles over 0.75 s
    EXPECT_FLOAT_EQ(d->duration, -1.0f);         // for ever
    EXPECT_FLOAT_EQ(d->angle, 90.0f);            // degrees, straight up
    EXPECT_FLOAT_EQ(d->angleVariance, 10.0f);
    EXPECT_EQ(d->blendFuncSource, 770);
    EXPECT_EQ(d->blendFuncDestination, 1);  // additive
    EXPECT_FLOAT_EQ(d->startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(d->startColor.b, 0.25f);
    EXPECT_FLOAT_EQ(d->startColor.a, 0.75f);
    EXPECT_FLOAT_EQ(d->startColorVariance.g, 0.1f);
    EXPECT_FLOAT_EQ(d->finishColor.r, 0.5f);
    EXPECT_FLOAT_EQ(d->finishColor.a, 0.0f);
    EXPECT_FLOAT_EQ(d->startParticleSize, 64.0f);  // units
    EXPECT_FLOAT_EQ(d->finishParticleSize, 16.0f);
    EXPECT_FLOAT_EQ(d->finishParticleSizeVariance, 2.0f);
    EXPECT_FLOAT_EQ(d->sourcePositionX, 160.0f);
    EXPECT_FLOAT_EQ(d->sourcePositionVarianceX, 20.0f);
    EXPECT_FLOAT_EQ(d->sourcePositionVarianceY, 4.0f);
    EXPECT_FLOAT_EQ(d->rotationStartVariance, 30.0f);  // degrees
    EXPECT_FLOAT_EQ(d->rotationEnd, 180.0f);
    EXPECT_FLOAT_EQ(d->gravityY, -300.0f);  // units/s²
    EXPECT_FLOAT_EQ(d->speed, 250.0f);      // units/s
    EXPECT_FLOAT_EQ(d->speedVariance, 50.0f);
    EXPECT_FLOAT_EQ(d->radialAcceleration, -20.0f);
    EXPECT_FLOAT_EQ(d->radialAccelerationVariance, 5.0f);
    EXPECT_FLOAT_EQ(d->tangentialAcceleration, 12.0f);
    EXPECT_FLOAT_EQ(d->tangentialAccelerationVariance, 3.0f);
    EXPECT_TRUE(d->rotationIsDir);
    EXPECT_EQ(d->textureFileName, "dot4_embedded.png");
    // The embedded picture comes out as the very PNG file that was packed into it.
    EXPECT_EQ(d->textureImageData, fileBytes(kDataDir + "/dot4.png"));
    // The description records the full path its name resolved to, not the short name passed in.
    EXPECT_EQ(d->sourcePath, eng::FileUtils::instance().fullPathForFilename("gravity_fire.plist"));
}

TEST_F(ParticleDescriptionFiles, RadialEmitterZlibTextureAndDefaults) {
    const auto d = eng::loadParticleDescription("radial_swirl.plist");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->emitterType, ParticleDescription::EmitterType::Radial);
    EXPECT_FLOAT_EQ(d->duration, 2.5f);
    EXPECT_FLOAT_EQ(d->maxRadius, 300.0f);
    EXPECT_FLOAT_EQ(d->maxRadiusVariance, 30.0f);
    EXPECT_FLOAT_EQ(d->minRadius, 10.0f);
    EXPECT_FLOAT_EQ(d->rotatePerSecond, 90.0f);  // degrees/s
    EXPECT_FLOAT_EQ(d->rotatePerSecondVariance, 15.0f);
    EXPECT_FLOAT_EQ(d->finishParticleSize, -1.0f);  // keeps its start size
    EXPECT_FALSE(d->rotationIsDir);                 // written as <integer>0</integer>
    EXPECT_EQ(d->blendFuncSource, 1);
    EXPECT_EQ(d->blendFuncDestination, 771);
    // The rate is maxParticles over particleLifespan, so this line covers two fields that the test
    // doesn't check one by one.
    EXPECT_FLOAT_EQ(d->emissionRate(), 20.0f);
    // Compared with the same dot4.png as the gzip file above, so both compressed formats have to
    // unpack to identical bytes.
    EXPECT_EQ(d->textureImageData, fileBytes(kDataDir + "/dot4.png"));
    // Keys the file leaves out keep their defaults.
    const ParticleDescription defaults;
    // Compared with a freshly built description instead of literals, so a changed default doesn't
    // break this test, but a reader that zeroes absent keys does whenever the default isn't zero.
    EXPECT_FLOAT_EQ(d->gravityY, defaults.gravityY);
    EXPECT_FLOAT_EQ(d->speed, defaults.speed);
    EXPECT_FLOAT_EQ(d->startColor.a, defaults.startColor.a);
    EXPECT_FLOAT_EQ(d->finishColor.a, defaults.finishColor.a);
}

TEST_F(ParticleDescriptionFiles, BrokenOrMissingFileGivesNothingAndALogLineNamingIt) {
    // A failed file is logged only on its first use in the process. Without this call, an earlier
    // test that used the same names would leave nothing here to capture.
    eng::forgetFailedParticleDescriptions();
    eng::LogCapture logs;
    EXPECT_FALSE(eng::loadParticleDescription("broken_truncated.plist").has_value());
    EXPECT_TRUE(logs.contains("particle description 'broken_truncated.plist' is broken: not well-formed XML"));
    EXPECT_FALSE(eng::loadParticleDescription("no_such_effect.plist").has_value());
    EXPECT_TRUE(logs.contains("particle description 'no_such_effect.plist' not found"));
}

// Each description file is read once, however many emitters use it, and a padded one is refused unread.
TEST_F(ParticleDescriptionFiles, AFileIsReadOnceAndOneOverFourMebibytesNotAtAll) {
    eng::forgetFailedParticleDescriptions();
    enginetest::TempDir dir;
    // The temporary folder joins the search path so that its files load by bare name; TearDown
    // drops it with the other paths.
    eng::FileUtils::instance().addSearchPath(dir.path().string());
    const std::string good = enginetest::slurp(kDataDir + "/gravity_fire.plist");
    dir.write("once.plist", good);
    ASSERT_TRUE(eng::loadParticleDescription("once.plist").has_value());
    // The new content isn't XML, so a second read would give no value at all. Getting a
    // description with 150 particles therefore proves that the first parse was reused.
    dir.write("once.plist", "changed on disk after the first use");
    const auto again = eng::loadParticleDescription("once.plist");
    ASSERT_TRUE(again.has_value()) << "read again instead of the description parsed the first time";
    EXPECT_EQ(again->maxParticles, 150);

    // The padding goes after the document's end, where a parser that read it all would still accept it.
    dir.write("padded.plist", good + std::string(5u << 20, ' '));
    eng::LogCapture logs;
    EXPECT_FALSE(eng::loadParticleDescription("padded.plist").has_value());
    // 5u << 20 is 5,242,880 bytes of spaces, which passes the limit of 4,194,304 (4 << 20)
    // whatever the size of the good document. The message has to give the name, the resolved path
    // and the exact size.
    EXPECT_TRUE(logs.contains("particle description 'padded.plist' (" + (dir / "padded.plist").string() + ") is " +
                              std::to_string(good.size() + (5u << 20)) + " bytes, more than the 4194304"))
        << testing::PrintToString(logs.lines());
    // Leaves no remembered failure behind for the tests that follow.
    eng::forgetFailedParticleDescriptions();
}

// One document and its expected outcome. The error is only a fragment to be found in the message,
// so a row may stop at the key's name where the rest of the wording doesn't matter.
struct DocumentCase {
    const char* name;
    std::string xml;
    const char* error;  // nullptr: the document is read
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of DocumentCase.
// Without it, a failing row would be printed as raw bytes.
void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

class ParticleDescriptionDocuments : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(ParticleDescriptionDocuments, ReadOrRejectedWithAReason) {
    const DocumentCase& c = GetParam();
    std::string error;
    const auto d = eng::parseParticleDescription(c.xml, &error);
    if (c.error == nullptr) {
        EXPECT_TRUE(d.has_value()) << error;
        // A document that was read must also leave the error string untouched, so callers can't
        // mistake a success for a failure.
        EXPECT_TRUE(error.empty());
    } else {
        EXPECT_FALSE(d.has_value());
        EXPECT_NE(error.find(c.error), std::string::npos) << "error was: " << error;
    }
}

// gtest calls this while registering the tests, before any SetUp has run, so the rows can't depend
// on fixture state.
std::vector<DocumentCase> documentCases() {
    // One MiB above the 16 MiB limit. Zeros shrink about a thousandfold, so the document itself
    // stays at a few tens of kilobytes and only the unpacked size is too large.
    const std::vector<uint8_t> hugeZeros(17u * 1024u * 1024u, 0);
    // Half of a valid zlib stream: its header is still right, so the fault shows only when the
    // data ends too early.
    std::vector<uint8_t> cutGzip = zlibCompress(std::vector<uint8_t>(5000, 7));
    cutGzip.resize(cutGzip.size() / 2);
    // The numeric rows separate two limits: 1e400 overflows even a double, while 1e30 fits in a
    // float and is refused by the reader's own range. Texture data of blanks alone counts as no
    // texture, not as damaged data.
    return {
        {"Empty", "", "not well-formed XML"},
        {"NotXml", "fire, lots of it", "not well-formed XML"},
        {"NoDict", "<plist><array/></plist>", "no <plist><dict>"},
        {"BareDictRoot", "<dict><key>maxParticles</key><integer>5</integer></dict>", nullptr},
        {"UnknownKeysWithAnyValueAreIgnored",
         plist("<key>configName</key><string>x</string><key>extra</key><dict><key>a</key><array/></dict>"
               "<key>yCoordFlipped</key><integer>1</integer>"),
         nullptr},
        {"NumberAsString", plist("<key>angle</key><string>ninety</string>"),
         "key 'angle' needs a <real> or <integer>, found <string>"},
        {"NotANumber", plist("<key>speed</key><real>fast</real>"), "key 'speed' has 'fast', not a finite number"},
        {"NaN", plist("<key>speed</key><real>nan</real>"), "key 'speed' has 'nan'"},
        {"Infinite", plist("<key>gravityy</key><real>1e400</real>"), "key 'gravityy'"},
        {"HugeButFinite", plist("<key>startParticleSize</key><real>1e30</real>"),
         "key 'startParticleSize' value '1e30' is out of range"},
        {"TooManyParticles", plist("<key>maxParticles</key><integer>1000000000</integer>"), "key 'maxParticles'"},
        {"NegativeParticles", plist("<key>maxParticles</key><integer>-1</integer>"), "key 'maxParticles'"},
        {"UnknownEmitterType", plist("<key>emitterType</key><integer>2</integer>"), "key 'emitterType'"},
        {"UnknownBlendFactor", plist("<key>blendFuncSource</key><integer>5</integer>"),
         "key 'blendFuncSource' value 5 is not a known blend factor"},
        {"KeyWithoutValue", plist("<key>angle</key><key>speed</key><real>1</real>"), "key 'angle' has no value"},
        {"ValueWithoutKey", plist("<real>1</real>"), "expected a <key>"},
        {"BoolAsString", plist("<key>rotationIsDir</key><string>yes</string>"), "key 'rotationIsDir'"},
        {"BadBase64", plist("<key>textureImageData</key><string>H4sI!!!!</string>"),
         "key 'textureImageData' is not valid base64"},
        {"NotCompressed", plist("<key>textureImageData</key><string>" + base64({1, 2, 3, 4, 5, 6}) + "</string>"),
         "key 'textureImageData' holds damaged compressed data"},
        {"TruncatedCompressed", plist("<key>textureImageData</key><string>" + base64(cutGzip) + "</string>"),
         "key 'textureImageData' holds"},
        {"InflatesTooLarge",
         plist("<key>textureImageData</key><string>" + base64(zlibCompress(hugeZeros)) + "</string>"),
         "inflates to more than 16 MiB"},
        {"EmptyTextureDataMeansNone", plist("<key>textureImageData</key><string>  </string>"), nullptr},
    };
}

// RowName() supplies the test name suffixes; gtest requires them to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleDescriptionDocuments, ::testing::ValuesIn(documentCases()), RowName());

}  // namespace
