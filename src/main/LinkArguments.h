#pragma once
// What a page's address may ask of the game: the browser build's arguments are its ?args=, which anyone
// can put in a link, so only what a player's link needs gets through.
#include <string>
#include <vector>

namespace octotap {

/// The arguments of `args` that a link may pass: the language, the debug lines and a kiosk's demo bot
/// (--lang, --verbose, --bot, --game, --after-run), each with its value; never a path, a file to write or
/// anything that ends the run. Everything else goes to `ignored` as given, in order: any other option with
/// the words after it up to the next option (its value), and stray words.
std::vector<std::string> linkArguments(const std::vector<std::string>& args, std::vector<std::string>& ignored);
/// The options a link may set, for the line that names what was ignored: "--lang, --verbose, ...".
std::string linkOptionNames();

}  // namespace octotap
