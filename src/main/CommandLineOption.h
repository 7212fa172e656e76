#pragma once
// The options of the desktop program's command line, as one table: the parser, the --help text and the
// check of the man page are all made from it, so a new option is written once.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace octotap {

struct CommandLine;

/// The values a whole-number option accepts, both ends included.
struct OptionRange {
    long long min, max;
};

/// One option: how it is spelled, the value it takes, what it sets and its line of --help.
struct CommandLineOption {
    std::string_view name = {};             ///< "--frames"
    std::string_view alias = {};            ///< a short spelling ("-h"), or empty
    std::string_view value = {};            ///< the value as --help names it ("N", "WxH", "en|zh"); empty: a flag
    std::optional<OptionRange> range = {};  ///< set: the value is a whole number in this range
    std::string_view help = {};             ///< its --help text ("{range}" reads "min-max"); empty: on the next line's
    bool harness = false;                   ///< an option of the play harness, which the man page leaves to --help
    bool needsBot = false;                  ///< meaningless without --bot, so refused without it
    /// Sets the option on `c`: `text` is the value as given ("" for a flag), `number` its whole number when
    /// the option has a range. Returns "" or the error, which the parser prefixes with the option's name.
    std::string (*apply)(CommandLine& c, const std::string& text, long long number) = nullptr;
};

/// Every option, in the order --help lists them.
std::span<const CommandLineOption> commandLineOptions();

/// The option spelled `arg` (its name or its alias), or nullptr.
const CommandLineOption* findCommandLineOption(std::string_view arg);

/// Reads `text` as a whole decimal number, all of it; false when it is not one.
bool parseWholeNumber(std::string_view text, long long& out);

}  // namespace octotap
