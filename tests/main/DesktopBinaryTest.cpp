#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/TempDir.h"
#include "main/CommandLine.h"
#include "support/RowName.h"
#include "support/RunBinary.h"
#include "support/WaitFor.h"

namespace fs = std::filesystem;

namespace octotap {

namespace {
// This test process's folder: the tests make and remove their own folders in it, and it goes at exit.
fs::path tempDir() {
    static const enginetest::TempDir dir;
    return dir.path();
}
}  // namespace

TEST(DesktopBinary, HeadlessRunWritesAScreenshotAndExitsZero) {
    fs::path dir = tempDir();
    fs::path png = dir / "out.png";
    BinaryResult r = runBinary("--headless --frames 120 --size 300x400 --data-dir '" + dir.string() +
                               "' --screenshot '" + png.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    SDL_Surface* s = IMG_Load(png.string().c_str());
    ASSERT_NE(s, nullptr) << r.output;
    EXPECT_EQ(s->w, 300);
    EXPECT_EQ(s->h, 400);
    SDL_FreeSurface(s);
    fs::remove_all(dir);
}

namespace {
struct BadArguments {
    const char* name;
    std::string args;  // "DIR" stands for a folder holding empty-assets/, a-folder/ and a-file
    const char* named;
};

class DesktopBinaryBadArguments : public testing::TestWithParam<BadArguments> {
protected:
    // Builds on disk what the rows refer to: a folder with nothing in it, a folder to stand where
    // a file is wanted, and a file to stand where a folder is wanted.
    void SetUp() override {
        fs::create_directories(dir / "empty-assets");
        fs::create_directories(dir / "a-folder");
        std::ofstream(dir / "a-file") << "x";
    }
    void TearDown() override { fs::remove_all(dir); }
    const fs::path dir = tempDir() / "bad-arguments";
};
}  // namespace

TEST_P(DesktopBinaryBadArguments, BadArgumentsExitTwoNamingTheArgument) {
    const BadArguments& row = GetParam();
    std::string args = row.args;
    // Only the first DIR is replaced, so a row may use it once. For --assets 'DIR/missing' it sits
    // at position 10, and the row's single quotes end up around the whole real path.
    if (const size_t at = args.find("DIR"); at != std::string::npos) args.replace(at, 3, dir.string());
    BinaryResult r = runBinary("--headless " + args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.output.find(row.named), std::string::npos) << args << " -> " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line: " << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    DesktopBinary, DesktopBinaryBadArguments,
    testing::Values(
        BadArguments{"FramesNotANumber", "--frames abc", "--frames"},
        BadArguments{"SizeWithoutHeight", "--size 10", "--size"},
        BadArguments{"UnknownLanguage", "--lang fr", "--lang"},
        BadArguments{"ScreenshotAtWithoutFile", "--screenshot-at 5", "--screenshot-at"},
        BadArguments{"UnknownOption", "--nope", "--nope"}, BadArguments{"FramesWithoutValue", "--frames", "--frames"},
        BadArguments{"NoGameNine", "--game 9", "--game"}, BadArguments{"NoRuns", "--runs 0", "--runs"},
        BadArguments{"MissingScript", "--script /nonexistent/x.txt", "x.txt"},
        // Files and folders that cannot be what the option needs are refused before the run starts.
        BadArguments{"EmptyAssetsFolder", "--assets 'DIR/empty-assets'", "--assets"},
        BadArguments{"MissingAssetsFolder", "--assets 'DIR/missing'", "--assets"},
        BadArguments{"ScriptIsAFolder", "--script 'DIR/a-folder'", "is a folder"},
        BadArguments{"ScriptIsADevice", "--script /dev/zero", "/dev/zero: is neither a file nor a pipe"},
        BadArguments{"DataDirIsAFile", "--data-dir 'DIR/a-file'", "--data-dir"},
        BadArguments{"EmptyDataDir", "--data-dir ''", "--data-dir"},
        BadArguments{"ScreenshotPastTheLastFrame", "--frames 10 --screenshot-at 11:'DIR/x.png'", "past the last frame"},
        BadArguments{"ScreenshotOfNoFrames", "--frames 0 --screenshot 'DIR/x.png'", "--screenshot"},
        BadArguments{"ScreenshotInAMissingFolder", "--frames 1 --screenshot 'DIR/no-folder/x.png'", "--screenshot"},
        BadArguments{"ScreenshotIsAFolder", "--frames 1 --screenshot 'DIR/a-folder'", "--screenshot"},
        BadArguments{"ScreenshotAtInAMissingFolder", "--frames 1 --screenshot-at 1:'DIR/no-folder/x.png'",
                     "--screenshot-at"},
        BadArguments{"StatsInAMissingFolder", "--frames 1 --stats 'DIR/no-folder/s.json'", "--stats"},
        BadArguments{"RecordIsAFolder", "--frames 1 --record 'DIR/a-folder'", "--record"}),
    RowName());

// Output that cannot be written is an error the run reports, never a signal that kills it half-way: a
// reader of standard error that went away, a file size limit, a screenshot nowhere to be written.
struct FailedOutput {
    const char* name;
    const char* before;  // shell words before the command ("" for none)
    const char* args;    // arguments after the common ones
    const char* after;   // shell words after it
    int code;
    const char* says;  // in its output ("" when the output is gone)
    bool statsWritten;
};

class DesktopBinaryFailedOutput : public testing::TestWithParam<FailedOutput> {};

TEST_P(DesktopBinaryFailedOutput, IsReportedAndTheRunEndsWithItsCode) {
    const FailedOutput& c = GetParam();
    const fs::path dir = tempDir() / "failed-output";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string cmd = std::string("bash -c \"") + c.before + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                            OCTOTAP_BINARY + "' --headless --verbose --bot --game 6 --runs 1 --data-dir '" +
                            dir.string() + "' --stats '" + (dir / "stats.json").string() + "' " + c.args + " 2>&1 " +
                            c.after + "; exit \\${PIPESTATUS[0]}\"";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), c.code) << "(128 + a signal: killed by it)\n" << output;
    EXPECT_NE(output.find(c.says), std::string::npos) << output;
    std::error_code ec;
    EXPECT_EQ(fs::file_size(dir / "stats.json", ec) > 0, c.statsWritten);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DesktopBinaryFailedOutput,
    testing::Values(FailedOutput{"ReaderOfStandardErrorGone", "", "", "| head -n 1 >/dev/null", 0, "", true},
                    FailedOutput{"NoRoomForAnyFile", "ulimit -f 0;", "", "", 1, "cannot save settings", false},
                    FailedOutput{"ScreenshotInProc", "", "--screenshot /proc/octotap-shot.png", "", 1,
                                 "cannot write screenshot /proc/octotap-shot.png", true},
                    FailedOutput{"ScreenshotOnAFullDisk", "", "--screenshot /dev/full", "", 1,
                                 "cannot write screenshot /dev/full", true}),
    RowName());

namespace {
// How the touch script reaches the game, as a bash command: OCTOTAP stands for the game and its options
// up to --script, TAPS for the script file, DIR for a folder of the test's own.
struct ScriptWay {
    const char* name;
    const char* command;
};
class DesktopBinaryScript : public testing::TestWithParam<ScriptWay> {};

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
}
}  // namespace

TEST_P(DesktopBinaryScript, ScriptedTapsOpenAGameGoHomeAndPlay) {
    // Game 6 is the last icon of the first page; its overlay's Home and Play sit 145 units above the
    // bottom of its tips picture, 330 units either side of the centre.
    const fs::path dir = tempDir() / "script";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path script = dir / "taps.txt";
    std::ofstream(script) << "30 down 1028 358\n32 up 1028 358\n"     // icon
                          << "80 down 438 739\n82 up 438 739\n"       // Home
                          << "130 down 1028 358\n132 up 1028 358\n"   // icon again
                          << "180 down 1098 739\n182 up 1098 739\n";  // Play
    std::string command = GetParam().command;
    replaceAll(command, "OCTOTAP",
               "'" + std::string(OCTOTAP_BINARY) + "' --headless --verbose --frames 240 --data-dir 'DIR' --script");
    replaceAll(command, "TAPS", "'" + script.string() + "'");
    replaceAll(command, "DIR", dir.string());
    std::ofstream(dir / "run.sh") << command << "\n";
    BinaryResult r =
        runBinaryIn("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "bash", "'" + (dir / "run.sh").string() + "'");
    EXPECT_EQ(r.code, 0) << command << "\n" << r.output;
    const std::string scenes[] = {"scene: HomeScene", "scene: StickHeroGameScene", "scene: HomeScene",
                                  "scene: StickHeroGameScene"};
    size_t at = 0;
    for (const std::string& s : scenes) {
        at = r.output.find(s, at);
        ASSERT_NE(at, std::string::npos) << "missing '" << s << "' in order:\n" << r.output;
        at += s.size();
    }
    EXPECT_EQ(r.output.find("scene:", at), std::string::npos) << "Play starts the game in the same scene:\n"
                                                              << r.output;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    DesktopBinary, DesktopBinaryScript,
    testing::Values(ScriptWay{"File", "OCTOTAP TAPS"}, ScriptWay{"StandardInputPipe", "cat TAPS | OCTOTAP /dev/stdin"},
                    ScriptWay{"ProcessSubstitution", "OCTOTAP <(cat TAPS)"},
                    // The writer waits for the game to open the FIFO; it is stopped if the game never does.
                    ScriptWay{"NamedFifo",
                              "mkfifo 'DIR/taps.fifo' || exit 9; { cat TAPS >'DIR/taps.fifo' & } >/dev/null 2>&1; "
                              "OCTOTAP 'DIR/taps.fifo'; code=$?; kill $! 2>/dev/null; exit $code"}),
    RowName());

TEST(DesktopBinary, VersionPrintsTheNameAndVersion) {
    BinaryResult v = runBinary("--version");
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.output, std::string("octotap ") + OCTOTAP_VERSION_TEXT + "\n");
}

namespace {
struct Verbosity {
    const char* name;
    const char* env;
    const char* flag;
    bool debug;
};

class DesktopBinaryLogs : public testing::TestWithParam<Verbosity> {};
}  // namespace

TEST_P(DesktopBinaryLogs, QuietLogsUnlessVerbose) {
    const Verbosity& row = GetParam();
    const fs::path dir = tempDir() / "quiet";
    BinaryResult r = runBinaryIn(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + row.env, OCTOTAP_BINARY,
                                 std::string("--headless --frames 30 --data-dir '") + dir.string() + "' " + row.flag);
    EXPECT_EQ(r.code, 0) << r.output;
    // Comparing the found flag with row.debug checks both ways in one line: present in a verbose
    // run, absent in a quiet one. The assets line below is wanted in both.
    EXPECT_EQ(r.output.find("debug: scene: HomeScene") != std::string::npos, row.debug) << r.output;
    EXPECT_EQ(r.output.find("banner hidden") != std::string::npos, row.debug) << r.output;
    EXPECT_NE(r.output.find("assets: "), std::string::npos) << "the folder in use is named: " << r.output;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(DesktopBinary, DesktopBinaryLogs,
                         testing::Values(Verbosity{"Quiet", "", "", false},
                                         Verbosity{"VerboseFlag", "", "--verbose", true},
                                         Verbosity{"DebugEnvironment", "OCTOTAP_DEBUG=1", "", true}),
                         RowName());

namespace {
struct AssetsPlace {
    const char* name;
    const char* place;  // under the copy's prefix; nullptr: no assets anywhere near it
};

class DesktopBinaryCopied : public testing::TestWithParam<AssetsPlace> {};
}  // namespace

TEST_P(DesktopBinaryCopied, ACopiedBinaryFindsAssetsOnlyBesideItOrInItsPrefix) {
    const fs::path dir = tempDir() / "copied";
    // Starts empty, because making the symlink below throws if something of that name is still
    // there from an earlier run.
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    fs::copy_file(OCTOTAP_BINARY, dir / "bin" / "octotap", fs::copy_options::overwrite_existing);
    const std::string bin = (dir / "bin" / "octotap").string();
    const std::string env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";
    const std::string args = "--headless --frames 2 --data-dir '" + (dir / "data").string() + "'";
    if (!GetParam().place) {
        BinaryResult none = runBinaryIn(env, bin, args);
        EXPECT_EQ(none.code, 2) << "never the source tree it was built from: " << none.output;
        EXPECT_NE(none.output.find("--assets"), std::string::npos) << none.output;
    } else {
        const fs::path place = dir / GetParam().place;
        fs::create_directories(place.parent_path());
        // The link target is made absolute, since a relative one would be resolved from the link's
        // own folder. Deleting dir later removes the link and leaves the real assets alone.
        fs::create_directory_symlink(fs::canonical(OCTOTAP_SOURCE_ASSETS), place);
        BinaryResult found = runBinaryIn(env, bin, args);
        EXPECT_EQ(found.code, 0) << found.output;
        EXPECT_NE(found.output.find("assets: " + place.lexically_normal().string()), std::string::npos) << found.output;
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(DesktopBinary, DesktopBinaryCopied,
                         testing::Values(AssetsPlace{"Nowhere", nullptr}, AssetsPlace{"BesideIt", "bin/assets"},
                                         AssetsPlace{"InItsPrefix", "share/octotap/assets"}),
                         RowName());

TEST(DesktopBinary, WithoutADisplayAWindowedRunSaysToUseHeadless) {
    BinaryResult r = runBinaryIn("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy",
                                 OCTOTAP_BINARY, "--frames 30 --data-dir '" + (tempDir() / "nodisplay").string() + "'");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

namespace {

// The samples SDL's disk audio driver recorded (signed 16-bit, as the mixer opens the device).
std::vector<int16_t> recordedSamples(const fs::path& file) {
    std::error_code error;
    std::vector<int16_t> samples(static_cast<size_t>(fs::file_size(file, error) / 2));
    if (error) return {};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    samples.resize(static_cast<size_t>(in.gcount()) / 2);
    return samples;
}

}  // namespace

TEST(DesktopBinary, AWindowedLaunchWithSoundOffStaysSilent) {
    // The window opens on an X server of its own, so the test runs wherever the suite does.
    const fs::path dir = tempDir() / "silent";
    fs::create_directories(dir);
    std::ofstream(dir / "settings.txt") << "SOUNDKEY=false\n";
    const fs::path out = dir / "audio.raw";
    BinaryResult r =
        runBinaryIn("-u SDL_VIDEODRIVER SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + out.string() + "'", OCTOTAP_BINARY,
                    "--window --frames 120 --data-dir '" + dir.string() + "'", OCTOTAP_WITH_X_SERVER);
    ASSERT_EQ(r.code, 0) << r.output;
    const auto samples = recordedSamples(out);
    ASSERT_GT(samples.size(), 44100u) << "the device ran for the launch";
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), static_cast<long>(samples.size())) << "not a sound";
    fs::remove_all(dir);
}

TEST(DesktopBinary, TheMusicLoopsWithoutAGap) {
    // The disk driver with no delay records as fast as the mixer decodes: past the loop's 64 s seam at once.
    const fs::path dir = tempDir() / "loop";
    fs::create_directories(dir);
    const fs::path out = dir / "audio.raw";
    // The recording grows by about 40 MB a second: it goes, whatever the test's outcome.
    struct RemovedAtTheEnd {
        fs::path dir;
        ~RemovedAtTheEnd() {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        }
    } recordingFolder{dir};
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        const std::string data = dir.string();
        execl(OCTOTAP_BINARY, OCTOTAP_BINARY, "--headless", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    const size_t rate = 44100, seam = 64 * rate;  // stereo, 44.1 kHz
    // The recording starts with silence until the game is up and its music begins, as long as the machine is
    // busy; it runs until a second past the seam after the first sound (at most two minutes of waiting),
    // then the run is stopped as a player would; or, as a failure, once ten minutes of sound are recorded
    // without that (about 100 MB). The first sound is looked for in what was recorded since the last look.
    std::ifstream recording;
    size_t scanned = 0, first = std::string::npos;
    auto lookForFirstSound = [&] {
        if (!recording.is_open()) recording.open(out, std::ios::binary);
        recording.clear();
        recording.seekg(static_cast<std::streamoff>(scanned * 2));
        std::vector<int16_t> block(1 << 16);
        while (first == std::string::npos) {
            recording.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size() * 2));
            const size_t got = static_cast<size_t>(recording.gcount()) / 2;
            if (got == 0) break;
            const auto sound =
                std::find_if(block.begin(), block.begin() + static_cast<long>(got), [](int16_t v) { return v != 0; });
            if (sound != block.begin() + static_cast<long>(got))
                first = (scanned + static_cast<size_t>(sound - block.begin())) / 2;
            scanned += got;
        }
    };
    waitFor(
        [&] {
            std::error_code error;
            const size_t frames = static_cast<size_t>(fs::file_size(out, error) / 4);
            if (error) return false;
            if (first == std::string::npos) lookForFirstSound();
            return (first != std::string::npos && frames > first + seam + rate) || frames > 10 * 60 * rate;
        },
        120);
    ::kill(pid, SIGTERM);
    const auto status = waitForExit(pid, 60);
    ASSERT_TRUE(status) << "SIGTERM did not end the run within a minute";
    ASSERT_TRUE(WIFEXITED(*status)) << "the run ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
    const auto samples = recordedSamples(out);
    ASSERT_NE(first, std::string::npos) << "the music played";
    ASSERT_GT(samples.size() / 2, first + seam + rate) << "recorded past the seam";
    // The longest run of near-silence in the second around the seam.
    size_t longest = 0, run = 0;
    for (size_t i = first + seam - rate / 2; i < first + seam + rate / 2; ++i) {
        run = std::abs(samples[2 * i]) < 64 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(static_cast<double>(longest) / rate, 0.010) << "seconds of silence at the seam";
}

}  // namespace octotap
