// The `quorrel` executable: with a command it runs the headless client; the window comes later.
#include "client/cli/command_line.h"
#include "client/core/memory_tuning.h"

int main(int argc, char** argv) {
  quorrel::keepFreedMemoryForReuse();
  return quorrel::cli::runCommandLine(argc, argv);
}
