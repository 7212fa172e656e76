// The play harness as players of the binary see it: bad values, the --stats summary, and replays of
// recorded runs (bot and monkey) that repeat the scores and the final picture byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "support/RowName.h"
#include "support/RunBinary.h"

namespace fs = std::filesystem;

namespace octotap {

namespace {

// Runs the game binary as a child process and judges it by exit code, printed output and the files
// it leaves. The stats file goes through slurp and a small recursive JSON parser, and runsOf and
// runLines then reduce the summary and the log to the same {game, score} pairs so the two can be
// compared. The fixture gives each test its own folder, which the command lines and the later file
// checks share. A run must have exited before its files are read, so the tests assert the exit
// code first.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small JSON reader: enough for the summary (objects, arrays, numbers, strings, true/false/null).
struct Json {
    std::variant<std::nullptr_t, double, std::string, bool, std::vector<Json>, std::map<std::string, Json>> v;
    [[nodiscard]] bool isObject() const { return std::holds_alternative<std::map<std::string, Json>>(v); }
    [[nodiscard]] bool isArray() const { return std::holds_alternative<std::vector<Json>>(v); }
    [[nodiscard]] bool isNumber() const { return std::holds_alternative<double>(v); }
    [[nodiscard]] double num() const { return std::get<double>(v); }
    [[nodiscard]] const std::string& text() const { return std::get<std::string>(v); }
    [[nodiscard]] const std::vector<Json>& arr() const { return std::get<std::vector<Json>>(v); }
    [[nodiscard]] bool has(const std::string& k) const { return isObject() && std::get<5>(v).count(k); }
    // Index 5, counted from 0, is the map. A missing key throws from at() instead of adding an
    // entry, so test has() first where a key may be absent.
    [[nodiscard]] const Json& operator[](const std::string& k) const { return std::get<5>(v).at(k); }
};

// Recursive descent over one string, with i_ as the shared read position. The parser keeps only a
// reference, so the text must outlive it. Looking at s_[i_] when i_ equals the size is defined and
// gives a null character, which matches no expected punctuation, so cut-off text fails instead of
// reading on.
class JsonParser {
public:
    explicit JsonParser(const std::string& s) : s_(s) {}
    /// The value, or nullptr with error set when the text is not one complete JSON value.
    std::unique_ptr<Json> parse(std::string& error) {
        auto out = std::make_unique<Json>();
        // After the value only white space may follow: "{} x" stops with i_ at the x, short of the
        // end, and is refused.
        if (!value(*out) || (ws(), i_ != s_.size())) {
            error = "bad JSON at byte " + std::to_string(i_);
            return nullptr;
        }
        return out;
    }

private:
    void ws() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    // Moves i_ only on a full match, so value() can try true, false and null in turn from the same
    // position.
    bool lit(const char* w) {
        std::string word(w);
        if (s_.compare(i_, word.size(), word) != 0) return false;
        i_ += word.size();
        return true;
    }
    bool str(std::string& out) {
        if (s_[i_] != '"') return false;
        for (++i_; i_ < s_.size() && s_[i_] != '"'; ++i_) {
            // The character after a backslash is taken as it stands, so an escaped quote does not
            // end the string.
            if (s_[i_] == '\\') ++i_;
            out += s_[i_];
        }
        // True only if the loop stopped on the closing quote, and steps past it; text that ran out
        // gives false.
        return i_++ < s_.size();
    }
    // Parses the value at i_ into j and leaves i_ just behind it. The first character picks the
    // kind; what is no object, array, string or literal is tried as a number. On false, i_ stays
    // near the trouble for parse() to report.
    bool value(Json& j) {
        ws();
        if (i_ >= s_.size()) return false;
        char c = s_[i_];
        if (c == '{') {
            std::map<std::string, Json> m;
            ++i_;
            ws();
            // An empty object is handled before the loop, because the loop demands a key on each
            // pass. That same demand refuses a trailing comma, as in {"a":1,}.
            if (s_[i_] == '}') return ++i_, j.v = std::move(m), true;
            for (;;) {
                ws();
                std::string k;
                if (!str(k)) return false;
                ws();
                // The colon must be consumed before value() runs, and || keeps that order. m[k]
                // makes the entry that is filled in place, so a repeated key keeps its last value.
                if (s_[i_++] != ':' || !value(m[k])) return false;
                ws();
                if (s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                if (s_[i_++] != '}') return false;
                j.v = std::move(m);
                return true;
            }
        }
        if (c == '[') {
            std::vector<Json> a;
            ++i_;
            ws();
            if (s_[i_] == ']') return ++i_, j.v = std::move(a), true;
            for (;;) {
                // The element is added first and parsed in place; nested arrays fill vectors of
                // their own, so a.back() stays valid during the call.
                a.emplace_back();
                if (!value(a.back())) return false;
                ws();
                if (s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                if (s_[i_++] != ']') return false;
                j.v = std::move(a);
                return true;
            }
        }
        if (c == '"') {
            std::string t;
            if (!str(t)) return false;
            j.v = t;
            return true;
        }
        if (lit("true")) return j.v = true, true;
        if (lit("false")) return j.v = false, true;
        if (lit("null")) return j.v = nullptr, true;
        size_t used = 0;
        try {
            // stod reads as far as the number goes and reports the length: for "12.5," used is 4,
            // leaving i_ on the comma. It throws when there is no number or it is out of range,
            // which becomes a plain false.
            j.v = std::stod(s_.substr(i_), &used);
        } catch (...) {
            return false;
        }
        i_ += used;
        return used > 0;
    }
    const std::string& s_;
    size_t i_ = 0;
};

// Returns null after recording a failure, since gtest's ASSERT macros need a void function;
// callers must assert the pointer before using it. A missing file reads as empty text and fails at
// byte 0.
std::unique_ptr<Json> readStats(const fs::path& p) {
    std::string text = slurp(p), error;
    auto j = JsonParser(text).parse(error);
    EXPECT_NE(j, nullptr) << p << ": " << error << "\n" << text;
    return j;
}

/// {game, score} of every run in a summary.
std::vector<std::pair<int, int>> runsOf(const Json& stats) {
    std::vector<std::pair<int, int>> out;
    for (const Json& r : stats["runs"].arr())
        out.emplace_back(static_cast<int>(r["game"].num()), static_cast<int>(r["score"].num()));
    return out;
}

/// {game, score} of every "run N: game G score S" line of a log.
std::vector<std::pair<int, int>> runLines(const std::string& log) {
    std::vector<std::pair<int, int>> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        int n = 0, g = 0, s = 0;
        // As the log writes it, tagged: "octotap: [desktop] run 1: game 3 score 2".
        if (std::sscanf(line.c_str(), "octotap: [desktop] run %d: game %d score %d", &n, &g, &s) == 3)
            out.emplace_back(g, s);
    }
    return out;
}

// The game whose bot's runs are recorded and replayed.
constexpr int kReplayedGame = 1;

// The process id and the test name in the folder's name keep tests that run at the same time
// apart.
class HarnessBinary : public ::testing::Test {
protected:
    void SetUp() override {
        // A row's test name holds a '/'.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        dir_ = fs::temp_directory_path() / ("octotap_harness_" + std::to_string(::getpid()) + "_" + test);
        // An earlier process with the same id may have left a folder behind; its files must not
        // pass for this run's.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // A failed test keeps its folder, so its stats, recordings and pictures can be looked at.
        if (!HasFailure()) fs::remove_all(dir_);
    }
    // Built by appending: GCC 12's optimiser warns (falsely, -Wrestrict) on "'" + std::string in a release build.
    [[nodiscard]] std::string path(const std::string& name) const {
        // The quotes are part of the returned text, which is meant for a command line. To open the
        // file from the test, use dir_ / name instead.
        std::string quoted(1, '\'');
        quoted += (dir_ / name).string();
        quoted += '\'';
        return quoted;
    }
    fs::path dir_;
};

}  // namespace

namespace {
// One refused command line: args is what to pass, and named is the text the error message must
// contain.
struct BadBotValue {
    const char* name;
    std::string args;
    std::string named;
    const char* statsFile = nullptr;  // --stats with this file in the test's folder
};

class HarnessBinaryBadValues : public HarnessBinary, public ::testing::WithParamInterface<BadBotValue> {};
}  // namespace

TEST_P(HarnessBinaryBadValues, BadBotValuesExitTwoNamingThem) {
    const BadBotValue& row = GetParam();
    // The file name can be completed only here, as the folder differs per test. SetUp makes just
    // the top folder, so no/such/dir below it does not exist.
    const std::string args = row.statsFile ? row.args + " --stats " + path(row.statsFile) : row.args;
    BinaryResult r = runBinary("--headless " + args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.output;
    EXPECT_NE(r.output.find(row.named), std::string::npos) << args << " -> " << r.output;
    // Exactly one newline means a single finished line of output, with no usage text or log around
    // it.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line: " << r.output;
}

// Some rows hold a value that is wrong in itself, such as 3x, where a leading digit is not enough;
// others hold a good value whose option needs --bot or clashes with it.
INSTANTIATE_TEST_SUITE_P(HarnessBinary, HarnessBinaryBadValues,
                         ::testing::Values(BadBotValue{"GameZero", "--bot --game 0", "--game"},
                                           BadBotValue{"GameNotANumber", "--bot --game two", "--game"},
                                           BadBotValue{"NegativeRuns", "--bot --runs -1", "--runs"},
                                           BadBotValue{"RunsWithALetter", "--bot --runs 3x", "--runs"},
                                           BadBotValue{"RunsWithoutBot", "--runs 2", "--runs"},
                                           BadBotValue{"GameWithoutBot", "--game 2", "--game"},
                                           BadBotValue{"AfterRunWithoutBot", "--after-run home", "--after-run"},
                                           BadBotValue{"AfterRunUnknown", "--bot --after-run later", "--after-run"},
                                           BadBotValue{"BotAndMonkey", "--bot --monkey 10", "--monkey"},
                                           BadBotValue{"StatsInAMissingFolder", "", "s.json", "no/such/dir/s.json"},
                                           BadBotValue{"TourWithoutBot", "--tour", "--tour"}),
                         RowName());

TEST_F(HarnessBinary, StatsSummaryHoldsFramesRunsAndPhaseTimings) {
    // Monkey touches for 900 frames; one screenshot makes a rasterised frame.
    BinaryResult r = runBinary("--headless --frames 900 --monkey 100000 --seed 11 --data-dir " + path("data") +
                               " --screenshot-at 40:" + path("shot.png") + " --stats " + path("stats.json"));
    ASSERT_EQ(r.code, 0) << r.output;
    auto stats = readStats(dir_ / "stats.json");
    ASSERT_TRUE(stats && stats->isObject());
    // Headless each game step is drawn once.
    EXPECT_EQ((*stats)["steps"].num(), 900);
    // Equal to the steps, 900 each, which is also why no frame goes without a step.
    EXPECT_EQ((*stats)["frames"].num(), 900);
    EXPECT_EQ((*stats)["frames_without_step"].num(), 0);
    ASSERT_TRUE((*stats)["runs"].isArray());
    EXPECT_EQ(runsOf(*stats), runLines(r.output)) << "the runs are those the log names";
    const Json& phases = (*stats)["phases_ms"];
    for (const char* phase :
         {"input", "actions", "updates", "physics", "scene_build", "release", "draw_list", "raster"}) {
        SCOPED_TRACE(phase);
        // Asserted, because the lookup on the next line would throw for a missing phase.
        ASSERT_TRUE(phases.has(phase));
        const Json& p = phases[phase];
        for (const char* k : {"median", "p99", "max"}) ASSERT_TRUE(p.has(k) && p[k].isNumber()) << k;
        EXPECT_GE(p["median"].num(), 0);
        EXPECT_LE(p["median"].num(), p["p99"].num());
        EXPECT_LE(p["p99"].num(), p["max"].num());
    }
    EXPECT_GT(phases["draw_list"]["max"].num(), 0) << "the home screen's draw list takes some time";
    EXPECT_GT(phases["raster"]["max"].num(), 0);
    // Only the frame taken by --screenshot-at 40 is rasterised, so the raster times above come
    // from that one frame.
    EXPECT_EQ((*stats)["raster_frames"].num(), 1);
    // A frame's time includes its draw list and its step, so the longest frame can be no shorter
    // than the longest of either.
    EXPECT_GE((*stats)["frame_ms"]["max"].num(), phases["draw_list"]["max"].num());
    EXPECT_GE((*stats)["frame_ms"]["max"].num(), (*stats)["step_ms"]["max"].num());
    EXPECT_GT((*stats)["first_frame_ms"].num(), 0);
}

TEST_F(HarnessBinary, ATourOpensEveryGameFromHomeAndTimesEachSwitch) {
    BinaryResult r =
        runBinary("--headless --bot --tour --seed 5 --data-dir " + path("data") + " --stats " + path("tour.json"));
    ASSERT_EQ(r.code, 0) << r.output;
    auto stats = readStats(dir_ / "tour.json");
    ASSERT_TRUE(stats && (*stats)["switches"].isArray());
    // Into each game from home, in turn, each switch with its longest frame.
    std::vector<std::string> games;
    for (const Json& s : (*stats)["switches"].arr()) {
        EXPECT_GT(s["longest_frame_ms"].num(), 0);
        const std::string to = s["to"].text();
        // Switches to scenes that are not games, such as the way back home, are timed above but
        // left out of the list. The comparison below then checks order as well as presence: a game
        // skipped or opened twice fails.
        if (to.ends_with("GameScene")) games.push_back(to);
    }
    EXPECT_EQ(games, (std::vector<std::string>{"SwipeFistGameScene", "BackToBankGameScene", "DragonBallGameScene",
                                               "StepsHeroGameScene", "ComeFlyGameScene", "StickHeroGameScene",
                                               "PixelSwordGameScene", "PixelJumpGameScene"}));
}

namespace {
struct Recording {
    const char* name;
    bool bot;  // a bot's runs of kReplayedGame, or else the monkey
};

class HarnessBinaryReplay : public HarnessBinary, public ::testing::WithParamInterface<Recording> {};
}  // namespace

// The first run plays and records; the second gets the recording as its script, with neither bot
// nor monkey, so its touches come from the file.
TEST_P(HarnessBinaryReplay, RecordedRunsReplayToTheSameScoresAndPicture) {
    const bool bot = GetParam().bot;
    // The monkey's run is short enough never to leave unbuilt play.
    const std::string playArgs = bot ? "--bot --game " + std::to_string(kReplayedGame) + " --runs 2" : "--monkey 2500";
    const std::string n = GetParam().name;
    // Each run has its own data folder, so the second does not start with what the first saved.
    BinaryResult a =
        runBinary("--headless --seed 4242 " + playArgs + " --data-dir " + path(n + "-a") + " --record " +
                  path(n + ".txt") + " --stats " + path(n + "-a.json") + " --screenshot " + path(n + "-a.png"));
    ASSERT_EQ(a.code, 0) << a.output;
    auto first = readStats(dir_ / (n + "-a.json"));
    ASSERT_TRUE(first);
    // The first run's step count becomes the second's --frames, so both stop at the same step and
    // their final pictures can be compared.
    const long long frames = static_cast<long long>((*first)["steps"].num());
    if (bot) {
        // Asserted, as the next line reads the first run.
        ASSERT_EQ(runsOf(*first).size(), 2u);
        EXPECT_EQ(runsOf(*first)[0].first, kReplayedGame);
    }
    // The seed must match the first run's, since the script is given only the touches.
    BinaryResult b = runBinary("--headless --seed 4242 --frames " + std::to_string(frames) + " --script " +
                               path(n + ".txt") + " --data-dir " + path(n + "-b") + " --stats " + path(n + "-b.json") +
                               " --screenshot " + path(n + "-b.png"));
    ASSERT_EQ(b.code, 0) << b.output;
    auto second = readStats(dir_ / (n + "-b.json"));
    ASSERT_TRUE(second);
    EXPECT_EQ(runsOf(*second), runsOf(*first));
    EXPECT_EQ(runLines(b.output), runLines(a.output));
    const std::string shotA = slurp(dir_ / (n + "-a.png")), shotB = slurp(dir_ / (n + "-b.png"));
    // slurp gives empty text for a missing file, and two missing pictures would compare equal.
    ASSERT_FALSE(shotA.empty());
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the raw picture
    // bytes.
    EXPECT_TRUE(shotA == shotB) << "final screenshots differ (" << shotA.size() << " and " << shotB.size() << " bytes)";
}

// The row names also start the names of the files each row writes, such as monkey.txt and
// bot-a.json.
INSTANTIATE_TEST_SUITE_P(HarnessBinary, HarnessBinaryReplay,
                         ::testing::Values(Recording{"monkey", false}, Recording{"bot", true}), RowName());

}  // namespace octotap
