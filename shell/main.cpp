// The `quorrel` executable: with a command it runs the headless client; the window comes later.
#include "client/cli/command_line.h"

int main(int argc, char** argv) { return quorrel::cli::runCommandLine(argc, argv); }
