#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>
#include <filesystem>
#include <fstream>
#include <string>

#include "main/CommandLine.h"
#include "support/RunBinary.h"

namespace fs = std::filesystem;

namespace {
fs::path tempDir() {
    auto d = fs::temp_directory_path() / ("octotap_bin_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}
}  // namespace

TEST(DesktopBinary, HeadlessRunWritesAScreenshotAndExitsZero) {
    fs::path dir = tempDir();
    fs::path png = dir / "out.png";
    BinaryResult r = runBinary("--headless --frames 120 --size 300x400 --data-dir '" + dir.string() + "' --screenshot '" + png.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    SDL_Surface* s = IMG_Load(png.string().c_str());
    ASSERT_NE(s, nullptr) << r.output;
    EXPECT_EQ(s->w, 300);
    EXPECT_EQ(s->h, 400);
    SDL_FreeSurface(s);
    fs::remove_all(dir);
}

TEST(DesktopBinary, BadArgumentsExitTwoNamingTheArgument) {
    const fs::path dir = tempDir();
    fs::create_directories(dir / "empty-assets");
    fs::create_directories(dir / "a-folder");
    std::ofstream(dir / "a-file") << "x";
    const std::string d = "'" + dir.string();
    const struct { std::string args; const char* named; } rows[] = {
        {"--frames abc", "--frames"},       {"--size 10", "--size"},   {"--lang fr", "--lang"},
        {"--screenshot-at 5", "--screenshot-at"}, {"--nope", "--nope"}, {"--frames", "--frames"},
        {"--game 9", "--game"},             {"--runs 0", "--runs"},    {"--script /nonexistent/x.txt", "x.txt"},
        // Files and folders that cannot be what the option needs are refused before the run starts.
        {"--assets " + d + "/empty-assets'", "--assets"},
        {"--assets " + d + "/missing'", "--assets"},
        {"--script " + d + "/a-folder'", "--script"},
        {"--data-dir " + d + "/a-file'", "--data-dir"},
        {"--data-dir ''", "--data-dir"},
        {"--frames 10 --screenshot-at 11:" + d + "/x.png'", "past the last frame"},
        {"--frames 0 --screenshot " + d + "/x.png'", "--screenshot"},
        {"--frames 1 --screenshot " + d + "/no-folder/x.png'", "--screenshot"},
        {"--frames 1 --screenshot " + d + "/a-folder'", "--screenshot"},
        {"--frames 1 --screenshot-at 1:" + d + "/no-folder/x.png'", "--screenshot-at"},
        {"--frames 1 --stats " + d + "/no-folder/s.json'", "--stats"},
        {"--frames 1 --record " + d + "/a-folder'", "--record"},
    };
    for (auto& row : rows) {
        BinaryResult r = runBinary(std::string("--headless ") + row.args);
        EXPECT_EQ(r.code, 2) << row.args;
        EXPECT_NE(r.output.find(row.named), std::string::npos) << row.args << " -> " << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line: " << r.output;
    }
    fs::remove_all(dir);
}

TEST(DesktopBinary, ScriptedTapsOpenAGameGoHomeAndPlay) {
    // Game 6 is the last icon of the first page; its overlay's Home and Play sit 145 units above the
    // bottom of its tips picture, 330 units either side of the centre.
    fs::path dir = tempDir();
    fs::path script = dir / "taps.txt";
    std::ofstream(script) << "30 down 1028 358\n32 up 1028 358\n"     // icon
                          << "80 down 438 739\n82 up 438 739\n"       // Home
                          << "130 down 1028 358\n132 up 1028 358\n"   // icon again
                          << "180 down 1098 739\n182 up 1098 739\n";  // Play
    BinaryResult r = runBinary("--headless --verbose --frames 240 --data-dir '" + dir.string() + "' --script '" + script.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    const std::string scenes[] = {"scene: HomeScene", "scene: StickHeroGameScene", "scene: HomeScene",
                                  "scene: StickHeroGameScene"};
    size_t at = 0;
    for (const std::string& s : scenes) {
        at = r.output.find(s, at);
        ASSERT_NE(at, std::string::npos) << "missing '" << s << "' in order:\n" << r.output;
        at += s.size();
    }
    EXPECT_EQ(r.output.find("scene:", at), std::string::npos) << "Play starts the game in the same scene:\n" << r.output;
    fs::remove_all(dir);
}

TEST(DesktopBinary, VersionHelpAndQuietLogsUnlessVerbose) {
    BinaryResult v = runBinary("--version");
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.output, std::string("octotap ") + OCTOTAP_VERSION_TEXT + "\n");
    fs::path dir = tempDir() / "quiet";
    const struct { const char* env; const char* flag; bool debug; } rows[] = {
        {"", "", false}, {"", "--verbose", true}, {"OCTOTAP_DEBUG=1", "", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.env) + row.flag);
        BinaryResult r = runBinaryIn(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + row.env, OCTOTAP_BINARY,
                                     std::string("--headless --frames 30 --data-dir '") + dir.string() + "' " + row.flag);
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(r.output.find("debug: scene: HomeScene") != std::string::npos, row.debug) << r.output;
        EXPECT_EQ(r.output.find("banner hidden") != std::string::npos, row.debug) << r.output;
        EXPECT_NE(r.output.find("assets: "), std::string::npos) << "the folder in use is named: " << r.output;
    }
    fs::remove_all(dir);
}

TEST(DesktopBinary, ACopiedBinaryFindsAssetsOnlyBesideItOrInItsPrefix) {
    const fs::path dir = tempDir() / "copied";
    fs::create_directories(dir / "bin");
    fs::copy_file(OCTOTAP_BINARY, dir / "bin" / "octotap", fs::copy_options::overwrite_existing);
    const std::string bin = (dir / "bin" / "octotap").string();
    const std::string env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";
    const std::string args = "--headless --frames 2 --data-dir '" + (dir / "data").string() + "'";
    BinaryResult none = runBinaryIn(env, bin, args);
    EXPECT_EQ(none.code, 2) << "never the source tree it was built from: " << none.output;
    EXPECT_NE(none.output.find("--assets"), std::string::npos) << none.output;

    const fs::path assets = OCTOTAP_SOURCE_ASSETS;
    for (const fs::path& place : {dir / "bin" / "assets", dir / "share" / "octotap" / "assets"}) {
        SCOPED_TRACE(place.string());
        fs::create_directories(place.parent_path());
        fs::create_directory_symlink(fs::canonical(assets), place);
        BinaryResult found = runBinaryIn(env, bin, args);
        EXPECT_EQ(found.code, 0) << found.output;
        EXPECT_NE(found.output.find("assets: " + place.lexically_normal().string()), std::string::npos) << found.output;
        fs::remove(place);
    }
    fs::remove_all(dir);
}

TEST(DesktopBinary, WithoutADisplayAWindowedRunSaysToUseHeadless) {
    BinaryResult r = runBinaryIn("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy", OCTOTAP_BINARY,
                                 "--frames 30 --data-dir '" + (tempDir() / "nodisplay").string() + "'");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

namespace {

// The samples SDL's disk audio driver recorded (signed 16-bit, as the mixer opens the device).
std::vector<int16_t> recordedSamples(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

}  // namespace

TEST(DesktopBinary, AWindowedLaunchWithSoundOffStaysSilent) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)";
    const fs::path dir = tempDir() / "silent";
    fs::create_directories(dir);
    std::ofstream(dir / "settings.txt") << "SOUNDKEY=false\n";
    const fs::path out = dir / "audio.raw";
    BinaryResult r = runBinaryIn("-u SDL_VIDEODRIVER SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + out.string() + "'",
                                 OCTOTAP_BINARY, "--window --frames 120 --data-dir '" + dir.string() + "'");
    if (r.code == 1 && r.output.find("cannot open a window") != std::string::npos) GTEST_SKIP() << r.output;
    ASSERT_EQ(r.code, 0) << r.output;
    const auto samples = recordedSamples(out);
    ASSERT_GT(samples.size(), 44100u) << "the device ran for the launch";
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), static_cast<long>(samples.size())) << "not a sound";
    fs::remove_all(dir);
}

TEST(DesktopBinary, TheMusicLoopsWithoutAGap) {
    // The disk driver with no delay records as fast as the mixer decodes: past the loop's 32 s seam at once.
    const fs::path dir = tempDir() / "loop";
    fs::create_directories(dir);
    const fs::path out = dir / "audio.raw";
    // Runs until 36 s of stereo 16-bit sound are recorded (at most 60 s), then stops it as a player would.
    const std::string cmd = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0 SDL_DISKAUDIOFILE='" +
                            out.string() + "' '" + OCTOTAP_BINARY + "' --headless --data-dir '" + dir.string() +
                            "' >/dev/null 2>&1 & pid=$!; for i in $(seq 600); do "
                            "[ \"$(stat -c %s '" + out.string() + "' 2>/dev/null || echo 0)\" -ge 6350400 ] && break; "
                            "sleep 0.1; done; kill $pid; wait $pid";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const auto samples = recordedSamples(out);  // stereo, 44.1 kHz
    const size_t rate = 44100, seam = 32 * rate;
    const auto start = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
    ASSERT_NE(start, samples.end()) << "the music played";
    const size_t first = static_cast<size_t>(start - samples.begin()) / 2;
    ASSERT_GT(samples.size() / 2, first + seam + rate) << "recorded past the seam";
    // The longest run of near-silence in the second around the seam.
    size_t longest = 0, run = 0;
    for (size_t i = first + seam - rate / 2; i < first + seam + rate / 2; ++i) {
        run = std::abs(samples[2 * i]) < 64 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(static_cast<double>(longest) / rate, 0.010) << "seconds of silence at the seam";
    fs::remove_all(dir);
}
