// A page's address is a link anyone can make: it passes only what a player's link needs, each option with
// its value, and nothing that names a file, writes one or ends the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/LinkArguments.h"

namespace {

struct LinkCase {
    const char* name;
    std::vector<std::string> args, kept, ignored;
};

class LinkArguments : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkArguments, KeepsOnlyWhatALinkMaySet) {
    std::vector<std::string> ignored;
    EXPECT_EQ(octotap::linkArguments(GetParam().args, ignored), GetParam().kept);
    EXPECT_EQ(ignored, GetParam().ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Link, LinkArguments,
    testing::Values(LinkCase{"LanguageAndKioskBot",
                             {"--lang", "zh", "--verbose", "--bot", "--game", "6", "--after-run", "home"},
                             {"--lang", "zh", "--verbose", "--bot", "--game", "6", "--after-run", "home"},
                             {}},
                    LinkCase{"PathsAndLimitsWithTheirValues",
                             {"--frames", "30", "--stats", "/settings/settings.txt", "--lang", "en"},
                             {"--lang", "en"},
                             {"--frames", "30", "--stats", "/settings/settings.txt"}},
                    LinkCase{"EveryFileTheGameWouldReadOrWrite",
                             {"--record", "/settings/settings.txt", "--screenshot", "a.png", "--screenshot-at",
                              "1:b.png", "--data-dir", "/tmp", "--assets", "/x", "--script", "/y"},
                             {},
                             {"--record", "/settings/settings.txt", "--screenshot", "a.png", "--screenshot-at",
                              "1:b.png", "--data-dir", "/tmp", "--assets", "/x", "--script", "/y"}},
                    LinkCase{"HarnessThatEndsOrFloodsTheRun",
                             {"--bot", "--runs", "2", "--tour", "--monkey", "100", "--headless"},
                             {"--bot"},
                             {"--runs", "2", "--tour", "--monkey", "100", "--headless"}},
                    // A value never slips through as a word of its own, nor does a stray word.
                    LinkCase{"ValueOfAnIgnoredOptionAndStrayWords",
                             {"--stats", "/settings/settings.txt", "--bot", "stray", "--lang", "zh"},
                             {"--bot", "--lang", "zh"},
                             {"--stats", "/settings/settings.txt", "stray"}},
                    // A value a link left out stays missing: the parser then names the option.
                    LinkCase{"OptionWithoutItsValue", {"--verbose", "--lang"}, {"--verbose", "--lang"}, {}}),
    [](const testing::TestParamInfo<LinkCase>& row) { return std::string(row.param.name); });

}  // namespace
