// Parse, migrate and write of a large household document, with its memory use.
#include "client/core/json.h"
#include "client/core/migrate.h"
#include "household_generator.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

// Measures parsing, writing and migrating one household text, separately or combined, and the heap
// that parsing and writing take. The text is generated once and shared by the benchmarks. Results
// are built inside the loops, so freeing them counts towards the time too.
constexpr std::size_t kTransactions = 100'000;

// The first caller pays for the generation, so each benchmark must call this before its loop or
// while timing is paused.
const std::string& householdText() {
  static const std::string text = quorrel::bench::generateHouseholdText(kTransactions);
  return text;
}

std::size_t heapInUse() {
  // glibc counts blocks from its arenas and blocks mapped directly from the system separately.
  // Large buffers usually fall in the second group, so both are added.
  return mallinfo2().uordblks + mallinfo2().hblkhd;
}

void DocumentParse(benchmark::State& state) {
  const std::string& text = householdText();
  for (auto _ : state) {
    quorrel::json::Document document = quorrel::json::parse(text);
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void DocumentWrite(benchmark::State& state) {
  // Parsed once ahead of the loop, because writing leaves the document unchanged.
  const quorrel::json::Document document = quorrel::json::parse(householdText());
  for (auto _ : state) {
    std::string out = quorrel::json::stringify(document);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * householdText().size()));
}

void DocumentMigrate(benchmark::State& state) {
  for (auto _ : state) {
    // migrate changes the document in place, so each iteration needs a freshly parsed one, and the
    // pause keeps that parse out of the result.
    state.PauseTiming();
    quorrel::json::Document document = quorrel::json::parse(householdText());
    state.ResumeTiming();
    quorrel::migrate(document, document.GetAllocator());
    benchmark::DoNotOptimize(document);
  }
}

// The goal: parse plus write under 100 ms.
void DocumentParseAndWrite(benchmark::State& state) {
  const std::string& text = householdText();
  for (auto _ : state) {
    quorrel::json::Document document = quorrel::json::parse(text);
    std::string out = quorrel::json::stringify(document);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The goal: peak memory under four times the text. The input text is held throughout; the DOM
// and the output text come on top of it. Measured once, outside any timing.
void DocumentPeakMemory(benchmark::State& state) {
  // Fetched before the first heap reading, so the text is already part of that baseline.
  const std::string& text = householdText();
  double peakRatio = 0;
  for (auto _ : state) {
    const std::size_t before = heapInUse();
    quorrel::json::Document document = quorrel::json::parse(text);
    const std::size_t parsed = heapInUse();
    std::string out = quorrel::json::stringify(document);
    const std::size_t written = heapInUse();
    benchmark::DoNotOptimize(out);
    // The baseline is subtracted and the text's size added back. With a text of 20 MB and readings
    // of 25, 60 and 80 MB, this gives 20 + 80 - 25 = 75 MB, or 3.75 times the text. The document
    // is still alive at the last reading, so that one covers both DOM and output.
    const double peak = static_cast<double>(text.size() + std::max(parsed, written) - before);
    peakRatio = std::max(peakRatio, peak / static_cast<double>(text.size()));
  }
  state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["peak_x_text"] = peakRatio;
}

} // namespace

BENCHMARK(DocumentParse)->Unit(benchmark::kMillisecond);
BENCHMARK(DocumentWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(DocumentMigrate)->Unit(benchmark::kMillisecond);
BENCHMARK(DocumentParseAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(DocumentPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
