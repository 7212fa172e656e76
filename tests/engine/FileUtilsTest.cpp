/*
 * Checks how eng::FileUtils turns a name into a path and reads files, against real files written
 * under a temporary folder. FileUtils is one shared instance, so its search paths, asset root and
 * record of names already logged as missing would carry over from test to test; the fixture resets
 * all three on both sides of each. Paths are compared as text, and log lines through a LogCapture
 * that has to be alive before the call it watches.
 */
#include "engine/base/LogCapture.h"
#include "engine/store/FileUtils.h"

#include "engine/TempDir.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using enginetest::TempDir;

namespace {

// root/a/x.png, root/b/x.png and root/b/y.png: "x.png" has a twin, so the search order decides.
class FileUtilsTest : public testing::Test {
protected:
    // other/ has its own a/x.png, so a relative search path "a" still leads to a file after the
    // asset root moves there.
    void SetUp() override {
        tmp_.write("root/a/x.png", "ax");
        tmp_.write("root/b/x.png", "bx");
        tmp_.write("root/b/y.png", "by");
        tmp_.write("root/b/sub/w.png", "bw");
        tmp_.write("other/a/x.png", "other ax");
        fu.clearSearchPaths();
        fu.setAssetRoot(root());
        fu.resetNotFoundLog();
    }
    // tmp_ is destroyed after this runs, so the shared instance lets go of the root inside it
    // first.
    void TearDown() override {
        fu.clearSearchPaths();
        fu.setAssetRoot({});
        fu.resetNotFoundLog();
    }
    [[nodiscard]] fs::path root() const { return tmp_ / "root"; }
    [[nodiscard]] std::string in(const std::string& rel) const { return (root() / rel).string(); }

    TempDir tmp_;
    eng::FileUtils& fu = eng::FileUtils::instance();
};

struct SearchCase {
    const char* name;
    std::vector<std::string> paths;
    std::string file;
    std::string expected;  // relative to the root, "" = not found
};

class FileUtilsSearchTest : public FileUtilsTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(FileUtilsSearchTest, FirstSearchPathHoldingTheFileWins) {
    const SearchCase& c = GetParam();
    for (const auto& p : c.paths) fu.addSearchPath(p);
    eng::LogCapture capture;
    // A miss is compared with "" directly, since in("") would give the root with a trailing
    // separator.
    EXPECT_EQ(fu.fullPathForFilename(c.file), c.expected.empty() ? "" : in(c.expected));
    EXPECT_EQ(fu.isFileExist(c.file), !c.expected.empty());
}

// "b/y.png" is missing under a, so it is found only because the root itself is tried too. "sub"
// does exist as root/b/sub, but as a folder it counts as a miss.
INSTANTIATE_TEST_SUITE_P(Paths, FileUtilsSearchTest,
                         testing::Values(SearchCase{"a before b", {"a", "b"}, "x.png", "a/x.png"},
                                         SearchCase{"b before a", {"b", "a"}, "x.png", "b/x.png"},
                                         SearchCase{"only in the later folder", {"a", "b"}, "y.png", "b/y.png"},
                                         SearchCase{
                                             "subfolder under a search path", {"a", "b"}, "sub/w.png", "b/sub/w.png"},
                                         SearchCase{"under the asset root itself", {"a"}, "b/y.png", "b/y.png"},
                                         SearchCase{"not in any folder", {"a"}, "y.png", ""},
                                         SearchCase{"a folder is not a file", {"b"}, "sub", ""}),
                         RowName());

TEST_F(FileUtilsTest, SearchPathsResolveUnderTheRootAndAreNotAddedTwice) {
    const std::string absolute = (tmp_ / "other/a").string();
    fu.addSearchPath("a");
    fu.addSearchPath("b");
    fu.addSearchPath("a");
    // Another spelling of "a", so it adds nothing: six calls leave three entries.
    fu.addSearchPath("./a/");
    fu.addSearchPath(absolute);
    fu.addSearchPath(absolute);
    EXPECT_EQ(fu.searchPaths(), (std::vector<std::string>{in("a"), in("b"), absolute}));

    // A new root moves the relative folders with it, but not the absolute one.
    fu.setAssetRoot(tmp_ / "other");
    // "a" now resolves to the same folder as the absolute entry, yet both stay: duplicates are
    // dropped when a path is added, not when the root moves.
    EXPECT_EQ(fu.searchPaths(),
              (std::vector<std::string>{(tmp_ / "other/a").string(), (tmp_ / "other/b").string(), absolute}));
    EXPECT_EQ(fu.fullPathForFilename("x.png"), (tmp_ / "other/a/x.png").string());
}

TEST_F(FileUtilsTest, NamesThatExistAsGivenAreReturnedUnchanged) {
    fu.addSearchPath("b");
    // Only b is searched and it has its own x.png, so a result in a can't have come from the
    // search.
    const std::string absolute = in("a/x.png");
    EXPECT_EQ(fu.fullPathForFilename(absolute), absolute);
    // Relative to the working directory, with a folder part.
    const std::string relative = fs::relative(absolute, fs::current_path()).string();
    // Run from inside root/a, the name would be a bare "x.png" and this case would test something
    // else.
    ASSERT_NE(relative.find('/'), std::string::npos);
    EXPECT_EQ(fu.fullPathForFilename(relative), relative);

    eng::LogCapture capture;
    EXPECT_EQ(fu.fullPathForFilename(in("a/missing.png")), "");
    EXPECT_TRUE(capture.contains("file not found: " + in("a/missing.png")));
}

TEST_F(FileUtilsTest, MissingNameIsLoggedOnceUntilReset) {
    fu.addSearchPath("a");
    eng::LogCapture capture;
    EXPECT_EQ(fu.fullPathForFilename("ghost.png"), "");
    EXPECT_FALSE(fu.isFileExist("ghost.png"));
    EXPECT_EQ(fu.fullPathForFilename("ghost.png"), "");
    EXPECT_EQ(fu.fullPathForFilename("other.png"), "");
    // Four misses give two lines, as ghost.png is logged only the first time.
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"[files] file not found: ghost.png", "[files] file not found: other.png"}));

    fu.resetNotFoundLog();
    EXPECT_EQ(fu.fullPathForFilename("ghost.png"), "");
    // The capture still holds the first line, so one new line makes two.
    EXPECT_EQ(capture.count("file not found: ghost.png"), 2u);
}

TEST_F(FileUtilsTest, CachedLookupsFollowChangesOfTheSearchPaths) {
    fu.addSearchPath("b");
    // Looks x.png up once, so that a result kept past the change of paths would show below as
    // b/x.png.
    EXPECT_EQ(fu.fullPathForFilename("x.png"), in("b/x.png"));
    fu.clearSearchPaths();
    fu.addSearchPath("a");
    EXPECT_EQ(fu.fullPathForFilename("x.png"), in("a/x.png"));

    // A name missed before is found once a folder holding it is added.
    eng::LogCapture capture;
    EXPECT_EQ(fu.fullPathForFilename("y.png"), "");
    fu.addSearchPath("b");
    EXPECT_EQ(fu.fullPathForFilename("y.png"), in("b/y.png"));
}

TEST_F(FileUtilsTest, ReadsBytesAndTextAndNamesTheFileItCannotRead) {
    // The length is passed because the string starts with a zero byte, where a plain C string
    // would end.
    const std::string bytes("\x00\x01\xff\n\r\x00end", 9);
    const fs::path bin = tmp_.write("root/a/data.bin", bytes);
    const auto read = fu.readFile(bin.string());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::string(read->begin(), read->end()), bytes);
    EXPECT_EQ(fu.readText(in("b/y.png")), std::optional<std::string>("by"));
    const fs::path empty = tmp_.write("root/a/empty.txt", "");
    // An empty file is a successful read of "", distinct from the empty optional of a failed one.
    EXPECT_EQ(fu.readText(empty.string()), std::optional<std::string>(""));

    eng::LogCapture capture;
    EXPECT_FALSE(fu.readFile(in("a/nope.bin")).has_value());
    EXPECT_TRUE(capture.contains(in("a/nope.bin")));
    EXPECT_FALSE(fu.readText(in("a")).has_value());
    EXPECT_TRUE(capture.contains(in("a")));
    // "" is what a failed lookup hands on; that miss was logged by the lookup already.
    capture.clear();
    EXPECT_FALSE(fu.readFile("").has_value());
    EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
