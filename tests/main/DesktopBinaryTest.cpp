#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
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
    BinaryResult r = runBinary("--headless --frames 240 --data-dir '" + dir.string() + "' --script '" + script.string() + "'");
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
