#include <csignal>

#include "DesktopMain.h"

int main(int argc, char** argv) {
    // A reader that went away (`octotap 2>&1 | head -n 1`) or a file size limit makes a write fail, which is
    // reported where it happens, instead of killing the game in the middle of its saves.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    return octotap::runDesktop(argc, argv);
}
