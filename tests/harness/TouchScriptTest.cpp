// Touch scripts: the events of a good script, and an error naming the file and line of a bad one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "harness/TouchScript.h"
#include "support/RowName.h"

namespace octotap {

namespace {

// Checks touch scripts given as text and as files, both for the events they yield and for the
// exact error they give. The text cases go through this helper, which names its stream "taps.txt",
// so that name opens the errors they expect. The file case writes a real script and reads it back
// by path.
std::optional<std::vector<octotap::ScriptedTouch>> parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return octotap::parseTouchScript(in, "taps.txt", error);
}

}  // namespace

TEST(TouchScript, ReadsEventsCommentsAndFingers) {
    std::string error;
    // Seven lines give five events: the comment line and the blank one yield none, and "# done" is
    // dropped from the end of its line.
    auto good =
        parse("# a tap\n3 down 10 20\n\n4 move 11.5 20\n5 up 12 20  # done\n5 down 1 2 7\n6 cancel 1 2 7\n", error);
    ASSERT_TRUE(good) << error;
    ASSERT_EQ(good->size(), 5u);
    EXPECT_EQ((*good)[1].phase, 1);
    EXPECT_FLOAT_EQ((*good)[1].x, 11.5f);
    EXPECT_EQ((*good)[3].id, 7);
    EXPECT_EQ((*good)[3].frame, 5) << "two events in one frame keep their order";
    // The finger is written only where it is needed: this line named none, while the cancel below
    // keeps its 7.
    EXPECT_EQ(octotap::formatTouch((*good)[0]), "3 down 10 20");
    EXPECT_EQ(octotap::formatTouch((*good)[4]), "6 cancel 1 2 7") << "a cancel is not replayed as a lift";
}

struct BadScript {
    const char* name;
    const char* text;
    const char* error;
};

class TouchScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(TouchScriptErrors, NameTheLine) {
    std::string error;
    EXPECT_FALSE(parse(GetParam().text, error));
    // The whole message is compared, so rewording an error in the parser means changing its row
    // too.
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    , TouchScriptErrors,
    ::testing::Values(BadScript{"UnknownPhase", "1 down 1 1\n2 sideways 1 1\n",
                                "taps.txt:2: 'sideways' is not down, move, up or cancel"},
                      BadScript{"FrameZero", "0 down 1 1\n",
                                "taps.txt:1: expected 'FRAME down|move|up|cancel X Y' with FRAME >= 1"},
                      BadScript{"NoFrame", "down 1 1\n", "taps.txt:1: expected 'FRAME down|move|up|cancel X Y'"},
                      BadScript{"TrailingWord", "1 up 1 1 2 x\n", "taps.txt:1: unexpected 'x'"},
                      BadScript{"OutOfFrameOrder", "5 down 1 1\n# later\n7 move 2 2\n6 up 2 2\n",
                                "taps.txt:4: frame 6 comes after frame 7 of line 3; lines go in frame order"}),
    RowName());

TEST(TouchScript, AFileThatCannotBeReadIsNamed) {
    std::string error;
    EXPECT_FALSE(octotap::readTouchScript("/nonexistent/taps.txt", error));
    EXPECT_EQ(error, "/nonexistent/taps.txt: cannot be read");
    // The process id keeps test processes running at the same time from sharing one file.
    const auto path =
        std::filesystem::temp_directory_path() / ("octotap-script-" + std::to_string(::getpid()) + ".txt");
    // The unnamed stream closes at the end of this statement, so the text is in the file before it
    // is read.
    std::ofstream(path) << "2 down 3 4\n";
    auto read = octotap::readTouchScript(path.string(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->size(), 1u);
    std::filesystem::remove(path);
}

}  // namespace octotap
