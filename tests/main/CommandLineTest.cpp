// The option table against what is written about it: the man page and the --help text.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/CommandLine.h"
#include "main/CommandLineOption.h"

namespace {

// The words of a roff macro line after the macro itself ("\-\-size" " W" x H), quotes taken off.
std::vector<std::string> macroArguments(const std::string& line) {
    std::vector<std::string> out;
    size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end == std::string::npos ? end : end + 1;
        } else {
            const size_t end = line.find(' ', i);
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

// Roff text as it reads: font changes dropped, "\-" a hyphen.
std::string plainText(std::string s) {
    for (const char* font : {"\\fR", "\\fB", "\\fI", "\\fP"})
        for (size_t at; (at = s.find(font)) != std::string::npos;) s.erase(at, 3);
    for (size_t at; (at = s.find("\\-")) != std::string::npos;) s.erase(at, 1);
    return s;
}

// Each option of the man page's OPTIONS section as written in its tag line ("--size WxH"), split at ", ".
std::vector<std::string> manPageOptions(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<std::string> out;
    bool inOptions = false, tagNext = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(".SH")) inOptions = line == ".SH OPTIONS";
        if (!inOptions) continue;
        if (line == ".TP") {
            tagNext = true;
            continue;
        }
        if (!tagNext) continue;
        tagNext = false;
        std::string tag;
        for (const std::string& word : macroArguments(line)) tag += word;  // the B/I/R macros alternate fonts
        tag = plainText(tag);
        for (size_t start = 0;;) {
            const size_t comma = tag.find(", ", start);
            out.push_back(tag.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 2;
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string spelled(const octotap::CommandLineOption& o) {
    return o.value.empty() ? std::string(o.name) : std::string(o.name) + " " + std::string(o.value);
}

}  // namespace

TEST(CommandLine, TheManPageListsEveryOptionButThoseOfThePlayHarness) {
    std::vector<std::string> table;
    for (const octotap::CommandLineOption& o : octotap::commandLineOptions())
        if (!o.harness) table.push_back(spelled(o));
    std::sort(table.begin(), table.end());
    EXPECT_EQ(manPageOptions(OCTOTAP_MAN_PAGE), table)
        << "the OPTIONS of " << OCTOTAP_MAN_PAGE << " and the option table differ";
}

TEST(CommandLine, TheHelpTextListsEveryOptionOnceWithItsValue) {
    // The left column of each option line ("  --size WxH   screen size ..."), 25 wide, split at ", ".
    std::vector<std::string> listed;
    std::istringstream help(octotap::usageText());
    for (std::string line; std::getline(help, line);) {
        if (!line.starts_with("  --")) continue;
        std::string column = line.substr(2, 25);
        column.erase(column.find_last_not_of(' ') + 1);
        for (size_t start = 0;;) {
            const size_t comma = column.find(", ", start);
            listed.push_back(column.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 2;
        }
        EXPECT_EQ(line.find("{range}"), std::string::npos) << line;
    }
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> table;
    for (const octotap::CommandLineOption& o : octotap::commandLineOptions()) table.push_back(spelled(o));
    std::sort(table.begin(), table.end());
    EXPECT_EQ(listed, table);
}
