// The benchmark runner, with the heap tuned as the application tunes it.
#include "client/core/memory_tuning.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  quorrel::keepFreedMemoryForReuse();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
