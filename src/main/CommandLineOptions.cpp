/*
 * Holds the table of command-line options and the two ways into it: the whole list, and a lookup
 * by spelling. The parser finds an entry for an argument, checks its value against the entry's
 * range if it has one, then calls the entry's function, which writes into CommandLine or returns
 * an error text. Options with a composite value, such as a size or a frame with a path, take their
 * text apart in their own function. Rules that span several options are left to the parser,
 * because arguments may come in any order.
 */
#include <array>
#include <charconv>
#include <type_traits>

#include "CommandLine.h"
#include "CommandLineOption.h"
#include "app/GameList.h"
#include "harness/BotDriver.h"
#include "harness/Monkey.h"

namespace octotap {

namespace {

// For error texts, which the parser prefixes with the option: "--lang: 'fr' is not en or zh".
std::string quoted(const std::string& v) { return "'" + v + "'"; }

// The ways most options are applied: a flag set, a text kept, a whole number kept.
template <auto Member>
std::string setTrue(CommandLine& c, const std::string&, long long) {
    // Member is a template argument, so each use in the table becomes a plain function of its own,
    // which is what the apply pointer can hold.
    c.*Member = true;
    return {};
}
template <auto Member>
std::string setText(CommandLine& c, const std::string& text, long long) {
    // The parser has already refused an empty value, so an empty field still means that the option
    // was not given.
    c.*Member = text;
    return {};
}
template <auto Member>
std::string setNumber(CommandLine& c, const std::string&, long long number) {
    using Field = std::remove_cvref_t<decltype(c.*Member)>;
    // The range was checked before this call, so an entry's range must fit its field: --runs stops
    // at 1000000, well within an int. For --seed, Field is the optional itself, so "--seed 0"
    // stores a set 0, which differs from no seed.
    c.*Member = static_cast<Field>(number);
    return {};
}

// The whole-number options' limits. Frame counts and seeds go far past any run, but stay well inside a long long.
constexpr long long kManyFrames = 1LL << 40;

// The --runs and --monkey help texts name these times.
static_assert(BotDriver::kMenuStuckSeconds == 60);
// Changing either constant stops the build here until the number in this check is changed too;
// change the help text along with it.
static_assert(Monkey::kStuckSeconds == 180);

// The order here is the order of --help. An entry without help is printed in front of the next
// one, as --fullscreen is with --window, so the last entry must have a help text or its name would
// be dropped. Every entry needs an apply function, since the parser calls it without a null check.
constexpr std::array kOptions{
    CommandLineOption{.name = "--headless",
                      .help = "run without a window (fixed 1/60 s frames)",
                      .apply = setTrue<&CommandLine::headless>},
    CommandLineOption{.name = "--frames",
                      .value = "N",
                      .range = OptionRange{0, kManyFrames},
                      .help = "run N frames, then exit 0",
                      .apply = setNumber<&CommandLine::frames>},
    CommandLineOption{.name = "--screenshot",
                      .value = "PATH",
                      .help = "write a PNG of the last frame",
                      .apply = setText<&CommandLine::screenshot>},
    CommandLineOption{.name = "--screenshot-at",
                      .value = "F:PATH",
                      .help = "write a PNG of frame F (repeatable)",
                      .apply =
                          [](CommandLine& c, const std::string& v, long long) {
                              // The split is at the first colon, so the path may hold more of
                              // them: "120:out/a:b.png" is frame 120 and path "out/a:b.png".
                              const auto colon = v.find(':');
                              long long frame = 0;
                              // The missing colon has to be tested by itself: npos + 1 wraps to 0,
                              // so a bare "120" would otherwise pass as frame 120 with the path
                              // "120".
                              if (colon == std::string::npos ||
                                  !parseWholeNumber(std::string_view(v).substr(0, colon), frame) || frame < 1 ||
                                  colon + 1 == v.size())
                                  return quoted(v) + " is not FRAME:PATH with a frame of 1 or more";
                              // Appends where other options overwrite, so each use adds a picture.
                              // Whether the frame lies past --frames is checked after all the
                              // arguments are read, as --frames may come later.
                              c.screenshotsAt.emplace_back(frame, v.substr(colon + 1));
                              return std::string();
                          }},
    CommandLineOption{.name = "--size",
                      .value = "WxH",
                      .help = "screen size in pixels (window: its first size)",
                      .apply =
                          [](CommandLine& c, const std::string& v, long long) {
                              // "1280x720" splits into 1280 and 720. A second x stays in the
                              // height, so "1280x720x2" fails on "720x2". Without the npos test
                              // "800" would be read as 800x800.
                              const auto x = v.find('x');
                              long long w = 0, h = 0;
                              if (x == std::string::npos || !parseWholeNumber(std::string_view(v).substr(0, x), w) ||
                                  !parseWholeNumber(std::string_view(v).substr(x + 1), h) || w < 16 || h < 16 ||
                                  w > 16384 || h > 16384)
                                  return quoted(v) + " is not WxH in pixels (16 to 16384 each)";
                              // Both numbers are at most 16384 here, so the casts lose nothing,
                              // and neither is 0, the value the fields hold without --size.
                              c.width = static_cast<int>(w);
                              c.height = static_cast<int>(h);
                              return std::string();
                          }},
    CommandLineOption{.name = "--lang",
                      .value = "en|zh",
                      .help = "language the game sees (default: the system locale)",
                      .apply =
                          [](CommandLine& c, const std::string& v, long long) {
                              // The comparison is exact, so "EN" or "en_US" is refused.
                              if (v != "en" && v != "zh") return quoted(v) + " is not en or zh";
                              // Either value sets the optional, so 0 for English still overrides
                              // the system locale.
                              c.language = v == "zh" ? 1 : 0;
                              return std::string();
                          }},
    CommandLineOption{.name = "--data-dir",
                      .value = "DIR",
                      .help = "where settings and best scores are kept",
                      .apply = setText<&CommandLine::dataDir>},
    CommandLineOption{.name = "--assets",
                      .value = "DIR",
                      .help = "the game's assets folder",
                      .apply = setText<&CommandLine::assetsDir>},
    CommandLineOption{
        .name = "--script",
        .value = "FILE",
        .help = "replay touches: lines 'FRAME down|move|up|cancel X Y' in design units, from a file or a pipe "
                "(--script <(...), or /dev/stdin at the end of one)",
        .harness = true,
        .apply = setText<&CommandLine::script>},
    CommandLineOption{.name = "--record",
                      .value = "FILE",
                      .help = "write the run's touches in the --script format",
                      .harness = true,
                      .apply = setText<&CommandLine::record>},
    CommandLineOption{.name = "--seed",
                      .value = "N",
                      .range = OptionRange{0, kManyFrames},
                      .help = "fixed clock start, so the run repeats",
                      .harness = true,
                      .apply = setNumber<&CommandLine::seed>},
    CommandLineOption{.name = "--bot",
                      .help = "the running game plays itself (a demo in a window)",
                      .apply = setTrue<&CommandLine::bot>},
    CommandLineOption{.name = "--game",
                      .value = "N",
                      .range = OptionRange{1, kGameCount},
                      .help = "with --bot: the game ({range}) the bot opens from the home screen",
                      .harness = true,
                      .needsBot = true,
                      .apply = setNumber<&CommandLine::game>},
    CommandLineOption{
        .name = "--runs",
        .value = "N",
        .range = OptionRange{1, 1000000},
        .help = "with --bot: exit 0 after N complete runs; exit 3 if a screen outside play (home, instructions, "
                "results) gives the bot no way on for 60 s",
        .harness = true,
        .needsBot = true,
        .apply = setNumber<&CommandLine::runs>},
    CommandLineOption{.name = "--after-run",
                      .value = "restart|home",
                      .help = "with --bot: the results-screen button the bot presses",
                      .harness = true,
                      .needsBot = true,
                      .apply =
                          [](CommandLine& c, const std::string& v, long long) {
                              // With "restart" as the field's default, afterRun holds one of these
                              // two words after any successful parse.
                              if (v != "restart" && v != "home") return quoted(v) + " is not restart or home";
                              c.afterRun = v;
                              return std::string();
                          }},
    CommandLineOption{.name = "--tour",
                      .help = "with --bot: every game in turn (a run, then Home), then exit 0",
                      .harness = true,
                      .needsBot = true,
                      .apply = setTrue<&CommandLine::tour>},
    CommandLineOption{.name = "--stats",
                      .value = "FILE",
                      .help = "write a JSON summary at exit: frames, runs, phase timings",
                      .harness = true,
                      .apply = setText<&CommandLine::stats>},
    CommandLineOption{.name = "--monkey",
                      .value = "N",
                      .range = OptionRange{1, kManyFrames},
                      .help =
                          "send N random touch events (seeded by --seed); exit 3 if a screen stays unchanged for 180 s "
                          "of game time under them",
                      .harness = true,
                      .apply = setNumber<&CommandLine::monkey>},
    CommandLineOption{.name = "--fullscreen",
                      .apply =
                          [](CommandLine& c, const std::string&, long long) {
                              // Shares one field with --window, so the later of the two on the
                              // command line wins.
                              c.fullscreen = true;
                              return std::string();
                          }},
    CommandLineOption{.name = "--window",
                      .help = "start fullscreen or in a window (remembered; F11 switches)",
                      .apply =
                          [](CommandLine& c, const std::string&, long long) {
                              // A set false is not the same as unset: it forces a window and is
                              // remembered, while unset takes the saved choice.
                              c.fullscreen = false;
                              return std::string();
                          }},
    CommandLineOption{
        .name = "--verbose",
        .alias = "-v",
        .help = "debug lines on stderr: scene changes, the ads a phone would show (the desktop shows none, it only "
                "logs them) and the games' own",
        .apply = setTrue<&CommandLine::verbose>},
    CommandLineOption{.name = "--version", .help = "the version, then exit", .apply = setTrue<&CommandLine::version>},
    CommandLineOption{.name = "--help", .alias = "-h", .help = "this text", .apply = setTrue<&CommandLine::help>},
};

}  // namespace

// Takes digits with an optional minus sign; a plus sign, a leading space or a number too big for
// long long gives false. Negative numbers pass, so callers check the range themselves. Use `out`
// only after true: "12a" returns false but has already stored 12.
bool parseWholeNumber(std::string_view text, long long& out) {
    // Reached with an empty text when a part is missing, as before the x in "x720".
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Success alone is not enough, because from_chars stops quietly at the first character that
    // does not belong; the end must be the end of the text.
    return ec == std::errc() && end == text.data() + text.size();
}

// The span views the table itself, which lives as long as the program. The parser compares
// addresses from here with those from the lookup, so both must refer to the same array.
std::span<const CommandLineOption> commandLineOptions() { return kOptions; }

// Matches whole spellings only, so "--frames=10" is not found; the value is a separate argument.
// An empty alias has to be skipped, or an empty argument would match the first entry without one,
// --headless.
const CommandLineOption* findCommandLineOption(std::string_view arg) {
    // Loops by reference because the address of the entry is returned; a copy would be gone by
    // then.
    for (const CommandLineOption& o : kOptions)
        if (arg == o.name || (!o.alias.empty() && arg == o.alias)) return &o;
    return nullptr;
}

}  // namespace octotap
