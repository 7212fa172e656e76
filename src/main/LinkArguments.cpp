/*
 * Splits a list of arguments into those on a fixed table of link options and the rest, in one pass
 * that moves an option together with its value. The same table supplies the names for messages, so
 * a new row serves both.
 */
#include "LinkArguments.h"

#include <algorithm>
#include <cstddef>

namespace octotap {

namespace {

struct LinkOption {
    const char* name;
    bool takesValue;
};

constexpr LinkOption kLinkOptions[] = {
    {"--lang", true}, {"--verbose", false}, {"--bot", false}, {"--game", true}, {"--after-run", true}};

const LinkOption* findLinkOption(const std::string& arg) {
    for (const LinkOption& o : kLinkOptions)
        if (arg == o.name) return &o;
    return nullptr;
}

bool isOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

}  // namespace

std::vector<std::string> linkArguments(const std::vector<std::string>& args, std::vector<std::string>& ignored) {
    std::vector<std::string> kept;
    for (size_t i = 0; i < args.size();) {
        const LinkOption* option = findLinkOption(args[i]);
        size_t end = i + 1;
        // Clamped because an option that takes a value may come last, with nothing after it.
        if (option && option->takesValue) end = std::min(i + 2, args.size());
        // An unknown option drags its words along: of `--record a b --bot`, the first three go to
        // `ignored` and --bot is kept.
        if (!option && isOption(args[i]))
            while (end < args.size() && !isOption(args[end])) ++end;
        auto& into = option ? kept : ignored;
        into.insert(into.end(), args.begin() + static_cast<std::ptrdiff_t>(i),
                    args.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    return kept;
}

std::string linkOptionNames() {
    std::string names;
    for (const LinkOption& o : kLinkOptions) names += (names.empty() ? "" : ", ") + std::string(o.name);
    return names;
}

}  // namespace octotap
