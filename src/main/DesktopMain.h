#pragma once
// The desktop program: command line, asset and data folders, then the game's run loop.
namespace octotap {

/// Runs the game as the octotap binary would. Returns the exit code (2 for a bad argument).
int runDesktop(int argc, char** argv);

}  // namespace octotap
