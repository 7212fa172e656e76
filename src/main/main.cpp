/*
 * Process entry point that hands its arguments to runDesktop and returns the result.
 */
#include "DesktopMain.h"

int main(int argc, char** argv) { return octotap::runDesktop(argc, argv); }
