#include "engine/base/LogCapture.h"
#include "engine/platform/Application.h"
#include "engine/platform/WindowEvents.h"
#include "engine/scene/Director.h"
#include "engine/store/UserDefault.h"

#include "engine/TempDir.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using enginetest::slurp;
using enginetest::TempDir;

namespace {

class UserDefaultTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store.setDataDir(tmp_.path())); }
    void TearDown() override { store.finishWrites(); }
    [[nodiscard]] fs::path file() const { return tmp_ / "settings.txt"; }
    [[nodiscard]] std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(tmp_.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    enum class SaveMode { Flush, InBackground };
    void killWhileSaving(SaveMode mode);

    TempDir tmp_;
    eng::UserDefault& store = eng::UserDefault::instance();
};

TEST_F(UserDefaultTest, FreshFolderReadsDefaultsAndWritesNothingUntilFlush) {
    EXPECT_TRUE(store.getBoolForKey("SOUNDKEY", true));
    EXPECT_FALSE(store.getBoolForKey("SOUNDKEY", false));
    EXPECT_EQ(store.getIntegerForKey("GAMETIMESKEY", 0), 0);
    EXPECT_EQ(store.getIntegerForKey("GAMETIMESKEY", -3), -3);
    EXPECT_EQ(store.filePath(), file());
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(fs::exists(file()));
}

TEST_F(UserDefaultTest, ValuesSurviveAReloadAsReadableText) {
    store.setBoolForKey("SOUNDKEY", false);
    store.setBoolForKey("REVIEWKEY", true);
    store.setIntegerForKey("GAMETIMESKEY", 12);
    store.setIntegerForKey("LOW", INT_MIN);
    store.setIntegerForKey("HIGH", INT_MAX);
    store.setIntegerForKey("lower_case_9", -7);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(slurp(file()),
              "GAMETIMESKEY=12\nHIGH=2147483647\nLOW=-2147483648\nREVIEWKEY=true\n"
              "SOUNDKEY=false\nlower_case_9=-7\n");

    eng::LogCapture capture;
    ASSERT_TRUE(store.setDataDir(tmp_.path()));
    EXPECT_FALSE(store.getBoolForKey("SOUNDKEY", true));
    EXPECT_TRUE(store.getBoolForKey("REVIEWKEY", false));
    EXPECT_EQ(store.getIntegerForKey("GAMETIMESKEY", 0), 12);
    EXPECT_EQ(store.getIntegerForKey("LOW", 0), INT_MIN);
    EXPECT_EQ(store.getIntegerForKey("HIGH", 0), INT_MAX);
    EXPECT_EQ(store.getIntegerForKey("lower_case_9", 0), -7);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"settings.txt"});
}

TEST_F(UserDefaultTest, SwitchingFilesSavesPendingChangesFirst) {
    store.setIntegerForKey("PENDING", 5);
    TempDir other;
    ASSERT_TRUE(store.setDataDir(other.path()));
    EXPECT_EQ(store.getIntegerForKey("PENDING", 0), 0);
    ASSERT_TRUE(store.setDataDir(tmp_.path()));
    EXPECT_EQ(store.getIntegerForKey("PENDING", 0), 5);
}

TEST_F(UserDefaultTest, AKeyHasTheTypeOfItsLastValue) {
    store.setIntegerForKey("K", 3);
    EXPECT_TRUE(store.getBoolForKey("K", true));
    EXPECT_FALSE(store.getBoolForKey("K", false));
    store.setBoolForKey("K", true);
    EXPECT_EQ(store.getIntegerForKey("K", -1), -1);
    ASSERT_TRUE(store.flush());
    ASSERT_TRUE(store.setDataDir(tmp_.path()));
    EXPECT_TRUE(store.getBoolForKey("K", false));
    EXPECT_EQ(store.getIntegerForKey("K", -1), -1);
}

struct BadKey {
    const char* name;
    std::string key;
};

class UserDefaultBadKeyTest : public UserDefaultTest, public testing::WithParamInterface<BadKey> {};

TEST_P(UserDefaultBadKeyTest, KeysThatAreNotPlainIdentifiersAreRefused) {
    const std::string& key = GetParam().key;
    store.setIntegerForKey("GOOD", 1);
    {
        eng::LogCapture capture;
        store.setIntegerForKey(key, 9);
        store.setBoolForKey(key, true);
        EXPECT_EQ(store.getIntegerForKey(key, -1), -1);
        EXPECT_EQ(capture.count("bad key"), 3u);
    }
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(slurp(file()), "GOOD=1\n");
}

INSTANTIATE_TEST_SUITE_P(Keys, UserDefaultBadKeyTest,
                         testing::Values(BadKey{"Empty", ""}, BadKey{"TwoWords", "TWO WORDS"},
                                         BadKey{"EqualsSign", "A=B"}, BadKey{"LineBreak", "LINE\nBREAK"},
                                         BadKey{"Dotted", "dotted.key"}, BadKey{"NotAscii", "ключ"},
                                         BadKey{"NulByte", std::string("NUL\0X", 5)}),
                         RowName());

TEST_F(UserDefaultTest, HandEditedFileWithSpacesCrlfAndBlankLinesLoads) {
    tmp_.write("settings.txt",
               "\xEF\xBB\xBF"
               "SOUNDKEY = false\r\n\r\n  BEST=0042\t\nNEG=-1");
    eng::LogCapture capture;
    ASSERT_TRUE(store.setDataDir(tmp_.path()));
    EXPECT_FALSE(store.getBoolForKey("SOUNDKEY", true));
    EXPECT_EQ(store.getIntegerForKey("BEST", 0), 42);
    EXPECT_EQ(store.getIntegerForKey("NEG", 0), -1);
    EXPECT_TRUE(capture.lines().empty());
}

// One damaged line costs only that line: every good value is kept and written back at once, and the
// damaged file is kept aside for a person to look at.
struct BadLines {
    const char* name;
    std::string bytes;
    std::string badLine;  // what the log line names
    std::string kept;     // the file written back ("" when nothing was worth keeping)
};

std::string binaryJunk() {
    std::string junk;
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) junk += static_cast<char>(rng() & 0xFF);
    return junk;
}

class UserDefaultBadLinesTest : public UserDefaultTest, public testing::WithParamInterface<BadLines> {};

TEST_P(UserDefaultBadLinesTest, BadLinesAreDroppedAndEveryGoodLineIsKept) {
    const BadLines& c = GetParam();
    store.setKeyRule("BEST", eng::KeyRule::Highest);  // a count that never goes down
    tmp_.write("settings.txt", c.bytes);
    eng::LogCapture capture;
    EXPECT_FALSE(store.setDataDir(tmp_.path()));
    EXPECT_TRUE(capture.contains(file().string() + " is corrupt")) << testing::PrintToString(capture.lines());
    EXPECT_TRUE(capture.contains(c.badLine)) << testing::PrintToString(capture.lines());
    EXPECT_TRUE(capture.contains("settings.txt.corrupt-1"));
    EXPECT_EQ(slurp(tmp_ / "settings.txt.corrupt-1"), c.bytes);
    if (c.kept.empty()) {
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"settings.txt.corrupt-1"});
    } else {
        EXPECT_EQ(slurp(file()), c.kept);
    }
    // What was kept reads back; what was bad reads its default.
    ASSERT_TRUE(store.setDataDir(tmp_.path()));
    EXPECT_EQ(store.getBoolForKey("SOUNDKEY", true), c.kept.find("SOUNDKEY=false") == std::string::npos);
    const size_t best = c.kept.find("BEST=");
    EXPECT_EQ(store.getIntegerForKey("BEST", 77), best == std::string::npos ? 77 : c.kept[best + 5] - '0');
}

INSTANTIATE_TEST_SUITE_P(
    Files, UserDefaultBadLinesTest,
    testing::Values(
        BadLines{"value neither bool nor int", "SOUNDKEY=maybe\nBEST=4\n", "line 1: value of SOUNDKEY", "BEST=4\n"},
        BadLines{"line without '='", "SOUNDKEY=false\njust words\n", "line 2: no '='", "SOUNDKEY=false\n"},
        BadLines{"empty key", "=5\nBEST=4\n", "line 1: bad key", "BEST=4\n"},
        BadLines{"bad key", "BAD KEY=5\nBEST=4\n", "line 1: bad key", "BEST=4\n"},
        BadLines{"integer out of range", "BEST=2147483648\nSOUNDKEY=false\n", "line 1: value of BEST",
                 "SOUNDKEY=false\n"},
        BadLines{"negative out of range", "BEST=-2147483649\n", "line 1: value of BEST", ""},
        BadLines{"fraction", "BEST=1.5\n", "line 1: value of BEST", ""},
        BadLines{"negative count", "BEST=-5\nSOUNDKEY=false\n", "line 1: BEST cannot be negative (-5)",
                 "SOUNDKEY=false\n"},
        BadLines{"empty value", "BEST=\n", "line 1: value of BEST", ""},
        BadLines{"key twice: the first wins", "BEST=1\nBEST=2\n", "line 2: key BEST appears twice", "BEST=1\n"},
        BadLines{"not UTF-8", "SOUNDKEY=false\n\xC3\x28=1\n", "line 2: not UTF-8", "SOUNDKEY=false\n"},
        BadLines{"NUL byte", std::string("SOUNDKEY=false\n\0BEST=1\n", 22), "line 2: binary data", "SOUNDKEY=false\n"},
        BadLines{"trailing NUL bytes", std::string("BEST=4\nSOUNDKEY=false\n\0\0\0\0", 26), "line 3: binary data",
                 "BEST=4\nSOUNDKEY=false\n"},
        BadLines{"cut mid-line", "BEST=4\nSOUNDKEY=fal", "line 2: value of SOUNDKEY", "BEST=4\n"},
        BadLines{"binary junk", binaryJunk(), "line 1", ""}),
    RowName());

// The game goes on after a bad file: the next save writes a clean file, and a second bad file does not
// replace the first one kept aside.
TEST_F(UserDefaultTest, ASecondBadFileIsKeptBesideTheFirst) {
    tmp_.write("settings.txt", binaryJunk());
    {
        eng::LogCapture capture;
        EXPECT_FALSE(store.setDataDir(tmp_.path()));
    }
    store.setIntegerForKey("BEST", 3);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(slurp(file()), "BEST=3\n");
    tmp_.write("settings.txt", "garbage");
    eng::LogCapture capture;
    EXPECT_FALSE(store.setDataDir(tmp_.path()));
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.txt.corrupt-1", "settings.txt.corrupt-2"}));
    EXPECT_EQ(slurp(tmp_ / "settings.txt.corrupt-2"), "garbage");
}

TEST_F(UserDefaultTest, ASettingsFileThatIsALinkIsWrittenThroughToItsTarget) {
    fs::create_directories(tmp_ / "synced");
    tmp_.write("synced/real.txt", "BEST=1\n");
    fs::create_symlink(fs::path("synced") / "real.txt", file());
    ASSERT_TRUE(store.setDataDir(tmp_.path()));
    EXPECT_EQ(store.getIntegerForKey("BEST", 0), 1);
    store.setIntegerForKey("BEST", 2);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(slurp(tmp_ / "synced" / "real.txt"), "BEST=2\n");
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.txt", "synced"}));
}

// Two copies of the game on one data folder: each write has its own temporary file, so a reader only
// ever finds one whole file, written by one of them.
TEST_F(UserDefaultTest, TwoCopiesWritingAtOnceNeverPublishAnEmptyOrTornFile) {
    constexpr int kKeys = 30;
    std::vector<pid_t> writers;
    for (int id = 1; id <= 2; ++id) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            eng::UserDefault& s = eng::UserDefault::instance();
            s.setDataDir(tmp_.path());
            for (int gen = 1;; ++gen) {
                for (int k = 0; k < kKeys; ++k) s.setIntegerForKey("KEY_" + std::to_string(k), gen * 10 + id);
                if (!s.flush()) _exit(3);
            }
        }
        writers.push_back(pid);
    }
    int reads = 0, whole = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < until) {
        if (!fs::exists(file())) continue;  // before the first write
        const std::string text = slurp(file());
        ++reads;
        // Whole: kKeys lines, every key holding the same value.
        std::istringstream in(text);
        std::string line, value;
        int lines = 0;
        bool same = true;
        while (std::getline(in, line)) {
            const std::string v = line.substr(line.find('=') + 1);
            if (lines++ == 0) value = v;
            same = same && v == value;
        }
        if (lines == kKeys && same && !text.empty() && text.back() == '\n')
            ++whole;
        else
            ADD_FAILURE() << "read " << reads << " found a torn file: \"" << text.substr(0, 80) << "\"";
        if (reads - whole > 3) break;
    }
    for (const pid_t pid : writers) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status)) << "a writer stopped by itself, status " << status;
    }
    std::printf("[ info ] %d reads during two concurrent writers, %d whole\n", reads, whole);
    EXPECT_GT(reads, 100);
    EXPECT_EQ(whole, reads);
    // The next start removes the temporary files the killed writers left.
    ASSERT_TRUE(store.setDataDir(tmp_.path()));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"settings.txt"});
}

TEST_F(UserDefaultTest, UnreadableFileIsKeptAsideToo) {
    // A folder where the file should be cannot be read as settings.
    fs::create_directories(tmp_ / "settings.txt" / "inside");
    eng::LogCapture capture;
    EXPECT_FALSE(store.setDataDir(tmp_.path()));
    EXPECT_TRUE(capture.contains(file().string() + " is unreadable"));
    EXPECT_TRUE(fs::is_directory(tmp_ / "settings.txt.corrupt-1" / "inside"));
    store.setBoolForKey("SOUNDKEY", false);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(slurp(file()), "SOUNDKEY=false\n");
}

// Files that other programs leave: good values are read whatever the line ends, the text encoding or the
// junk around them, and only a damaged file is kept aside.
struct ForeignFile {
    const char* name;
    std::string (*bytes)();
    bool damaged;
};

std::string utf16(const std::string& ascii, bool bigEndian, bool mark) {
    std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : ascii) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
}

std::string unknownKeys(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "OLD_KEY_" + std::to_string(i) + "=1\n";
    return lines;
}

class UserDefaultForeignFileTest : public UserDefaultTest, public testing::WithParamInterface<ForeignFile> {};

TEST_P(UserDefaultForeignFileTest, GoodValuesAreReadWhateverSurroundsThem) {
    const ForeignFile& c = GetParam();
    store.setKeyRule("BEST", eng::KeyRule::Highest);
    store.setKeyRule("SOUNDKEY", eng::KeyRule::Latest);
    tmp_.write("settings.txt", c.bytes());
    eng::LogCapture capture;
    EXPECT_EQ(store.setDataDir(tmp_.path()), !c.damaged) << testing::PrintToString(capture.lines());
    EXPECT_FALSE(store.getBoolForKey("SOUNDKEY", true));
    EXPECT_EQ(store.getIntegerForKey("BEST", 0), 4);
    EXPECT_EQ(fs::exists(tmp_ / "settings.txt.corrupt-1"), c.damaged);
    // What is saved is plain UTF-8 text of a sensible size, and reads back the same.
    store.setIntegerForKey("BEST", 5);
    ASSERT_TRUE(store.flush());
    EXPECT_LT(fs::file_size(file()), 16u * 1024);
    const std::string saved = slurp(file());
    EXPECT_EQ(saved.rfind("BEST=5\n", 0), 0u) << saved.substr(0, 200);
    EXPECT_NE(saved.find("\nSOUNDKEY=false\n"), std::string::npos) << saved.substr(0, 200);
    for (const std::string& line : capture.lines()) EXPECT_LT(line.size(), 2000u) << "a log line of junk";
}

INSTANTIATE_TEST_SUITE_P(
    Files, UserDefaultForeignFileTest,
    testing::Values(
        ForeignFile{"CrOnlyLineEnds", [] { return std::string("SOUNDKEY=false\rBEST=4\r"); }, false},
        ForeignFile{"Utf16LittleEndianWithMark", [] { return utf16("SOUNDKEY=false\r\nBEST=4\r\n", false, true); },
                    false},
        ForeignFile{"Utf16BigEndianWithMark", [] { return utf16("SOUNDKEY=false\nBEST=4\n", true, true); }, false},
        ForeignFile{"Utf16WithoutMark", [] { return utf16("SOUNDKEY=false\nBEST=4\n", false, false); }, false},
        ForeignFile{"TenMegabyteLineBefore", [] { return std::string(10 << 20, 'x') + "\nSOUNDKEY=false\nBEST=4\n"; },
                    true},
        ForeignFile{"TenMegabyteLineAfter", [] { return "SOUNDKEY=false\nBEST=4\n" + std::string(10 << 20, '#'); },
                    true},
        ForeignFile{"HundredThousandUnknownKeysBefore", [] { return unknownKeys(100000) + "SOUNDKEY=false\nBEST=4\n"; },
                    true},
        ForeignFile{"PastTheReadLimit", [] { return "SOUNDKEY=false\nBEST=4\n" + std::string(20 << 20, ' '); }, true}),
    RowName());

// Only a regular file is read: a FIFO where the file should be is refused at once instead of waiting for
// a writer for ever (the check runs in a child, so a hang fails the test instead of stopping it).
TEST_F(UserDefaultTest, AFifoIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        eng::LogCapture capture;
        const bool opened = eng::UserDefault::instance().setDataDir(tmp_.path());
        _exit(!opened && capture.contains(file().string() + " is unreadable (a FIFO, not a regular file)") ? 0 : 1);
    }
    int status = 0;
    for (int waited = 0; waited < 500 && waitpid(pid, &status, WNOHANG) == 0; ++waited) usleep(10'000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "opening the store waited on the FIFO for 5 s";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// A link to a folder that is not there (a synced folder not mounted) stays a link: the game runs from
// memory until the folder comes back, then saves through it.
TEST_F(UserDefaultTest, ALinkToAMissingFolderIsKeptAndWrittenThroughOnceItIsBack) {
    fs::create_symlink(fs::path("synced") / "real.txt", file());
    eng::LogCapture capture;
    ASSERT_TRUE(store.setDataDir(tmp_.path()));
    EXPECT_TRUE(capture.contains("is a link to " + (tmp_ / "synced" / "real.txt").string() + ", which is not there"))
        << testing::PrintToString(capture.lines());
    store.setIntegerForKey("BEST", 2);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(capture.contains("BEST is not saved yet"));
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_FALSE(fs::exists(tmp_ / "synced"));
    EXPECT_EQ(store.getIntegerForKey("BEST", 0), 2);

    fs::create_directories(tmp_ / "synced");
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(slurp(tmp_ / "synced" / "real.txt"), "BEST=2\n");
}

// A save combines this copy's values with what another copy of the game saved to the same file since this
// one read it, key by key by its rule.
struct MergeCase {
    const char* name;
    eng::KeyRule rule;
    const char* ours;    // what this copy sets before its save ("" for nothing)
    const char* theirs;  // what the other copy saved meanwhile
    const char* saved;   // the file's line for the key afterwards
};

class UserDefaultMergeTest : public UserDefaultTest, public testing::WithParamInterface<MergeCase> {};

TEST_P(UserDefaultMergeTest, ASaveKeepsWhatAnotherCopySavedMeanwhile) {
    const MergeCase& c = GetParam();
    store.setKeyRule("KEY", c.rule);
    tmp_.write("settings.txt", "KEY=3\nOTHER=1\n");
    ASSERT_TRUE(store.setDataDir(tmp_.path()));
    auto set = [&](const std::string& v) {
        if (v == "true" || v == "false") {
            store.setBoolForKey("KEY", v == "true");
        } else {
            store.setIntegerForKey("KEY", std::stoi(v));
        }
    };
    if (*c.ours) set(c.ours);
    store.setIntegerForKey("MINE", 1);  // something to save
    tmp_.write("settings.txt", std::string("KEY=") + c.theirs + "\nOTHER=1\nTHEIRS=1\n");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(slurp(file()), std::string("KEY=") + c.saved + "\nMINE=1\nOTHER=1\nTHEIRS=1\n");
    // This copy reads what the file holds now.
    const std::string saved = c.saved;
    if (saved == "true" || saved == "false") {
        EXPECT_EQ(store.getBoolForKey("KEY", saved != "true"), saved == "true");
    } else {
        EXPECT_EQ(store.getIntegerForKey("KEY", -1), std::stoi(saved));
    }
    EXPECT_EQ(store.getIntegerForKey("THEIRS", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, UserDefaultMergeTest,
    testing::Values(MergeCase{"HighestKeepsTheirLargerBest", eng::KeyRule::Highest, "6", "9", "9"},
                    MergeCase{"HighestKeepsOurLargerBest", eng::KeyRule::Highest, "12", "9", "12"},
                    MergeCase{"HighestKeepsTheirCountWhenOursDidNotMove", eng::KeyRule::Highest, "", "7", "7"},
                    MergeCase{"OnceTrueStaysSetByThem", eng::KeyRule::OnceTrue, "false", "true", "true"},
                    MergeCase{"OnceTrueStaysSetByUs", eng::KeyRule::OnceTrue, "true", "false", "true"},
                    MergeCase{"LatestTakesOurChange", eng::KeyRule::Latest, "false", "true", "false"},
                    MergeCase{"LatestTakesTheirChangeWhenWeMadeNone", eng::KeyRule::Latest, "", "true", "true"}),
    RowName());

// Two copies saving as fast as they can, each its own best and both one shared count: no save ever takes
// a best or the count back, and at the end each copy's best and every count of one copy are on disk.
TEST_F(UserDefaultTest, TwoCopiesSavingAtOnceNeverTakeABestOrACountBack) {
    constexpr int kSaves = 150;
    std::vector<pid_t> copies;
    for (int id = 0; id < 2; ++id) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            eng::UserDefault& s = eng::UserDefault::instance();
            for (const char* key : {"BEST_0", "BEST_1", "COUNT"}) s.setKeyRule(key, eng::KeyRule::Highest);
            s.setDataDir(tmp_.path());
            for (int n = 1; n <= kSaves; ++n) {
                s.setIntegerForKey("BEST_" + std::to_string(id), n);
                s.setIntegerForKey("COUNT", s.getIntegerForKey("COUNT", 0) + 1);
                if (!s.flush()) _exit(3);
            }
            _exit(0);
        }
        copies.push_back(pid);
    }
    std::map<std::string, int> last;
    std::string fault;
    auto readOnce = [&] {
        std::istringstream in(slurp(file()));
        for (std::string line; std::getline(in, line);) {
            const std::string key = line.substr(0, line.find('='));
            const int v = std::atoi(line.substr(line.find('=') + 1).c_str());
            if (v < last[key] && fault.empty())
                fault = key + " went from " + std::to_string(last[key]) + " back to " + std::to_string(v);
            last[key] = std::max(last[key], v);
        }
    };
    int running = 2;
    while (running > 0) {
        readOnce();
        int status = 0;
        for (pid_t& pid : copies)
            if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
                pid = 0;
                --running;
            }
    }
    readOnce();
    EXPECT_EQ(fault, "");
    EXPECT_EQ(last["BEST_0"], kSaves);
    EXPECT_EQ(last["BEST_1"], kSaves);
    EXPECT_GE(last["COUNT"], kSaves);
}

// A save that fails, made here or by the writer thread, is logged naming the file and the keys it could not
// keep, loses nothing, and is made at the next chance.
struct SaveWay {
    const char* name;
    bool inBackground;
};

class UserDefaultFailedSaveTest : public UserDefaultTest, public testing::WithParamInterface<SaveWay> {};

TEST_P(UserDefaultFailedSaveTest, FailedFlushIsLoggedAndLosesNothing) {
    const bool inBackground = GetParam().inBackground;
    // The data folder cannot be created while a plain file sits where its parent should be.
    std::ofstream(tmp_ / "blocker") << "not a folder";
    const fs::path dir = tmp_ / "blocker" / "data";
    eng::LogCapture capture;
    store.setDataDir(dir);
    store.setIntegerForKey("BEST", 9);
    if (inBackground) {
        store.flushInBackground();
        store.waitForWrites();
    } else {
        EXPECT_FALSE(store.flush());
    }
    EXPECT_TRUE(capture.contains("cannot save settings to " + (dir / "settings.txt").string()));
    EXPECT_TRUE(capture.contains("BEST is not saved yet to " + (dir / "settings.txt").string()));
    EXPECT_EQ(store.getIntegerForKey("BEST", 0), 9);

    fs::remove(tmp_ / "blocker");
    EXPECT_TRUE(inBackground ? store.finishWrites() : store.flush());
    EXPECT_EQ(slurp(dir / "settings.txt"), "BEST=9\n");
}

INSTANTIATE_TEST_SUITE_P(Saves, UserDefaultFailedSaveTest,
                         testing::Values(SaveWay{"Flush", false}, SaveWay{"WriterThread", true}), RowName());

TEST_F(UserDefaultTest, DefaultFolderComesFromTheEnvironmentOrTheUserPreferenceFolder) {
    const char* savedData = std::getenv("OCTOTAP_DATA_DIR");
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const std::string oldData = savedData ? savedData : "";
    const std::string oldXdg = savedXdg ? savedXdg : "";

    setenv("OCTOTAP_DATA_DIR", (tmp_ / "from-env").c_str(), 1);
    EXPECT_EQ(eng::UserDefault::defaultDataDir(), tmp_ / "from-env");

    unsetenv("OCTOTAP_DATA_DIR");
    setenv("XDG_DATA_HOME", (tmp_ / "xdg").c_str(), 1);
    const std::string pref = eng::UserDefault::defaultDataDir().string();
    EXPECT_EQ(pref.rfind((tmp_ / "xdg").string(), 0), 0u) << pref;
    EXPECT_NE(pref.find("octotap"), std::string::npos) << pref;

    if (savedData) setenv("OCTOTAP_DATA_DIR", oldData.c_str(), 1);
    if (savedXdg)
        setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// The game's saves go through the writer thread: reads see each value at once, the file only ever moves
// forward through whole sets of values, saves asked for faster than the disk takes them are merged, and the
// last one holds the latest values.
TEST_F(UserDefaultTest, BackgroundSavesArriveInOrderMergedAndEndWithTheLatestValues) {
    constexpr int kSaves = 2000;
    std::atomic<bool> writing{true};
    std::atomic<int> reads{0};
    std::string fault;
    // A reader of the file, as a second look at it from outside: A and B are set together, so every file seen
    // holds A == B (or B one behind, when a save fell between the two sets), never less than the file before.
    std::thread reader([&] {
        int last = 0;
        while (writing && fault.empty()) {
            std::map<std::string, int> v;
            std::istringstream in(slurp(file()));
            for (std::string line; std::getline(in, line);)
                v[line.substr(0, line.find('='))] = std::atoi(line.substr(line.find('=') + 1).c_str());
            if (v.empty()) continue;  // before the first save
            ++reads;
            if (v.size() != 2 || v["A"] < last || (v["B"] != v["A"] && v["B"] != v["A"] - 1))
                fault =
                    "A=" + std::to_string(v["A"]) + " B=" + std::to_string(v["B"]) + " after A=" + std::to_string(last);
            last = v["A"];
        }
    });
    const uint64_t writtenBefore = store.filesWritten();
    for (int n = 1; n <= kSaves; ++n) {
        store.setIntegerForKey("A", n);
        store.setIntegerForKey("B", n);
        store.flushInBackground();
        ASSERT_EQ(store.getIntegerForKey("A", 0), n);
    }
    store.waitForWrites();
    const uint64_t written = store.filesWritten() - writtenBefore;
    writing = false;
    reader.join();
    EXPECT_EQ(fault, "");
    EXPECT_EQ(slurp(file()), "A=" + std::to_string(kSaves) + "\nB=" + std::to_string(kSaves) + "\n");
    EXPECT_GE(written, 1u);
    EXPECT_LT(written, static_cast<uint64_t>(kSaves / 2)) << "the saves were not merged";
    std::printf("[ info ] %d saves asked for, %llu files written, %d reads\n", kSaves,
                static_cast<unsigned long long>(written), reads.load());
}

// Before the end and on the way to the background every value reaches the disk, handed to the writer or
// only set; afterwards the store goes on saving in the background.
struct Leaving {
    const char* name;
    SDL_EventType type;
    Uint8 windowEvent;    // for SDL_WINDOWEVENT
    int backgroundCalls;  // how often the game hears it went to the background
};

class UserDefaultLeavingTest : public UserDefaultTest, public testing::WithParamInterface<Leaving> {};

TEST_P(UserDefaultLeavingTest, EndAndBackgroundSaveEverythingBeforeTheyReturn) {
    struct QuietApp : eng::Application {
        int background = 0;
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override { ++background; }
        void applicationWillEnterForeground() override {}
    };
    const Leaving& row = GetParam();
    QuietApp app;
    eng::WindowEvents events(app, eng::Director::instance(), nullptr, nullptr);
    store.setIntegerForKey("HANDED", 1);
    store.flushInBackground();
    store.setIntegerForKey("ONLY_SET", 1);
    if (row.type == SDL_QUIT) {
        EXPECT_TRUE(store.finishWrites());  // the end of the program
    } else {
        SDL_Event e{};
        e.type = row.type;
        e.window.event = row.windowEvent;
        events.handle(e);
    }
    EXPECT_EQ(slurp(file()), "HANDED=1\nONLY_SET=1\n");
    EXPECT_EQ(app.background, row.backgroundCalls);
    store.setBoolForKey("AFTER", true);
    store.flushInBackground();
    store.waitForWrites();
    EXPECT_NE(slurp(file()).find("AFTER=true"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ways, UserDefaultLeavingTest,
                         testing::Values(Leaving{"EndOfTheProgram", SDL_QUIT, 0, 0},
                                         Leaving{"AppWillEnterBackground", SDL_APP_WILLENTERBACKGROUND, 0, 0},
                                         Leaving{"WindowMinimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, 1}),
                         RowName());

// A writer killed at any moment leaves the old or the new complete file. The child saves
// generation after generation of many keys (all holding the generation number), with flush() or through
// the writer thread; the parent kills it at random moments and checks that what is on disk is exactly one
// whole generation, never older than the one seen before.
TEST_F(UserDefaultTest, FlushKilledAtRandomMomentsLeavesOldOrNewFile) { killWhileSaving(SaveMode::Flush); }

// Through the writer thread the values of a save are those of one moment, which may fall between two sets:
// the file is still whole, and every key holds a value that was set, never older than the last one seen.
TEST_F(UserDefaultTest, WriterThreadKilledAtRandomMomentsLeavesOldOrNewFile) {
    killWhileSaving(SaveMode::InBackground);
}

void UserDefaultTest::killWhileSaving(SaveMode mode) {
    // A child forked from a process with a writer thread would have locks nobody releases and none of its own.
    store.finishWrites();
    constexpr int kKeys = 40;
    constexpr int kKills = 200;
    auto contentFor = [&](int gen) {
        std::map<std::string, std::string> lines;
        for (int k = 0; k < kKeys; ++k) lines["KEY_" + std::to_string(k)] = std::to_string(gen);
        lines["ODD"] = gen % 2 ? "true" : "false";
        std::string text;
        for (const auto& [key, value] : lines) text += key + "=" + value + "\n";
        return text;
    };
    for (int k = 0; k < kKeys; ++k) store.setIntegerForKey("KEY_" + std::to_string(k), 0);
    store.setBoolForKey("ODD", false);
    ASSERT_TRUE(store.flush());

    std::mt19937 rng(2024);
    // The kills must land across the writer's whole cycle (start, writes, syncs) however slow the disk is
    // today: the window scales with what one open-and-save takes here, measured first.
    const auto timedStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(store.setDataDir(tmp_.path()));
        store.setBoolForKey("ODD", i % 2 == 0);
        ASSERT_TRUE(store.flush());
    }
    store.setBoolForKey("ODD", false);
    ASSERT_TRUE(store.flush());
    const auto cycleUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - timedStart).count() /
        5;
    std::uniform_int_distribution<int> delayUs(0, static_cast<int>(6000 + 4 * cycleUs));
    int lastGen = 0;
    int killedMidWrite = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kKills; ++kill) {
        // So that a temporary file seen after the kill was left by this writer.
        for (const std::string& name : filesInDir())
            if (name.rfind("settings.txt.tmp-", 0) == 0) fs::remove(tmp_ / name);
        // The writer says when it has read the store, so that the random wait before the kill spans its saves
        // and not the time a loaded machine takes to start it.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            eng::UserDefault& s = eng::UserDefault::instance();
            s.setDataDir(tmp_.path());
            int gen = s.getIntegerForKey("KEY_0", -1);
            if (gen < 0) _exit(2);
            const char started = 1;
            if (::write(ready[1], &started, 1) != 1) _exit(4);
            ::close(ready[1]);
            for (;;) {
                ++gen;
                for (int k = 0; k < kKeys; ++k) s.setIntegerForKey("KEY_" + std::to_string(k), gen);
                s.setBoolForKey("ODD", gen % 2 != 0);
                if (mode == SaveMode::InBackground) {
                    s.flushInBackground();
                } else if (!s.flush()) {
                    _exit(3);
                }
            }
        }
        ::close(ready[1]);
        char started = 0;
        const ssize_t heard = ::read(ready[0], &started, 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer stopped by itself, status " << status;
        ASSERT_EQ(heard, 1) << "the writer never said it had read the store";

        if (filesInDir().size() > 1) ++killedMidWrite;
        eng::LogCapture capture;
        ASSERT_TRUE(store.setDataDir(tmp_.path()))
            << "after kill " << kill << ": " << testing::PrintToString(capture.lines());
        const int gen = store.getIntegerForKey("KEY_0", -1);
        ASSERT_GE(gen, lastGen) << "after kill " << kill;
        if (mode == SaveMode::Flush) {
            ASSERT_EQ(slurp(file()), contentFor(gen)) << "after kill " << kill;
        } else {
            // The keys are set in order, so a save between two sets finds the first ones a generation ahead.
            bool behind = false;
            for (int k = 0; k < kKeys; ++k) {
                const int v = store.getIntegerForKey("KEY_" + std::to_string(k), -1);
                behind = behind || v == gen - 1;
                ASSERT_EQ(v, behind ? gen - 1 : gen) << "after kill " << kill << ", KEY_" << k;
            }
            const bool odd = store.getBoolForKey("ODD", false);
            ASSERT_EQ(odd, store.getBoolForKey("ODD", true)) << "after kill " << kill << ": no ODD";
            if (behind) {
                ASSERT_EQ(odd, (gen - 1) % 2 != 0) << "after kill " << kill;
            }
        }
        lastGen = gen;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ info ] %d kills, %d while the temporary file was open, %d generations, %.2f s (one save %lld us)\n",
                kKills, killedMidWrite, lastGen, seconds, static_cast<long long>(cycleUs));
    EXPECT_GT(lastGen, kKills / 2) << "the writer hardly ever got to save: the test proves little";
    EXPECT_GT(killedMidWrite, 0) << "no kill landed inside a flush";
}

}  // namespace
