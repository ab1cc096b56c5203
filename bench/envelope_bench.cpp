// Sealing and opening the envelope of a large household's document.
// The compressed size is reported beside what zlib's default level makes of the same text.

#include "client/core/document.h"
#include "client/core/ids.h"
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/random.h"
#include "client/security/envelope.h"
#include "household_generator.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using namespace quorrel;

constexpr int kTransactions = 60000;

const std::string& documentText() {
  static const std::string text = bench::generateHouseholdText(kTransactions);
  return text;
}

const std::vector<std::uint8_t>& dataKey() {
  static const std::vector<std::uint8_t> key = [] {
    std::vector<std::uint8_t> bytes(32);
    randomSource().fill(bytes);
    return bytes;
  }();
  return key;
}

const security::KeyId kKeyId = security::keyIdFromText("6f9619ff-8b86-4d01-b42d-00c04fc964ff");

// Raw DEFLATE size at zlib's default level, the reference for the envelope's compression:
// compress2's output less its 2-byte header and 4-byte checksum.
double zlibDefaultSize(const std::string& text) {
  std::vector<Bytef> output(compressBound(text.size()));
  uLongf length = output.size();
  if (compress2(output.data(), &length, reinterpret_cast<const Bytef*>(text.data()), text.size(),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    return 0;
  return static_cast<double>(length - 6);
}

void reportSizes(benchmark::State& state, std::size_t envelopeSize) {
  const std::string& text = documentText();
  static const double zlibSize = zlibDefaultSize(text);
  state.counters["json_bytes"] = static_cast<double>(text.size());
  state.counters["envelope_bytes"] = static_cast<double>(envelopeSize);
  state.counters["zlib_default_bytes"] = zlibSize;
  // The DEFLATE stream alone, against zlib's at its default level.
  if (zlibSize > 0) {
    constexpr std::size_t kTagSize = 16;
    const double compressed =
        static_cast<double>(envelopeSize - security::kEnvelopeHeaderSize - kTagSize);
    state.counters["vs_zlib_default"] = compressed / zlibSize;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_EnvelopeSeal(benchmark::State& state) {
  const std::string& text = documentText();
  std::size_t size = 0;
  for (auto _ : state) {
    const auto envelope = security::sealEnvelope(text, dataKey(), kKeyId);
    size = envelope.size();
    benchmark::DoNotOptimize(envelope.data());
  }
  reportSizes(state, size);
}
BENCHMARK(BM_EnvelopeSeal)->Unit(benchmark::kMillisecond);

void BM_EnvelopeOpen(benchmark::State& state) {
  const auto envelope = security::sealEnvelope(documentText(), dataKey(), kKeyId);
  for (auto _ : state) {
    const std::string text = security::openEnvelope(envelope, dataKey());
    benchmark::DoNotOptimize(text.data());
  }
  reportSizes(state, envelope.size());
}
BENCHMARK(BM_EnvelopeOpen)->Unit(benchmark::kMillisecond);

} // namespace
