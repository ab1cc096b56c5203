// Raw DEFLATE over libdeflate.
// libdeflate works on whole buffers, several times faster than zlib's streaming code.
#include "client/security/raw_deflate.h"

#include <algorithm>
#include <libdeflate.h>
#include <new>

namespace quorrel::security {
namespace {

constexpr int kCompressionLevel = 1;
constexpr std::size_t kFirstGuessRatio = 8;
constexpr std::size_t kGrowth = 8;
constexpr std::size_t kSmallestRoom = 1 << 16;

struct CompressorFree {
  void operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
  }
};

struct DecompressorFree {
  void operator()(libdeflate_decompressor* decompressor) const {
    libdeflate_free_decompressor(decompressor);
  }
};

} // namespace

Deflated deflateRaw(std::span<const std::uint8_t> data) {
  std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
      libdeflate_alloc_compressor(kCompressionLevel));
  if (!compressor) throw std::bad_alloc();
  const std::size_t bound = libdeflate_deflate_compress_bound(compressor.get(), data.size());
  Deflated result;
  result.bytes.reset(new std::uint8_t[bound]);
  result.size = libdeflate_deflate_compress(compressor.get(), data.data(), data.size(),
                                            result.bytes.get(), bound);
  // The bound always suffices; a zero size would mean libdeflate broke its own promise.
  if (result.size == 0) throw std::bad_alloc();
  return result;
}

Inflated inflateRaw(std::span<const std::uint8_t> compressed, std::size_t limit) {
  std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
      libdeflate_alloc_decompressor());
  if (!decompressor) throw std::bad_alloc();
  // libdeflate wants room for the whole output up front, and the size is not stored. Start from a
  // guess above the usual ratio of JSON text and grow eightfold when it falls short; one byte of
  // room past the limit tells "exactly the limit" from "more". Room is never taken beyond that,
  // and a fresh buffer per try keeps memory reused from earlier opens.
  const std::size_t most = limit + 1;
  std::size_t room = compressed.size() >= most / kFirstGuessRatio
                         ? most
                         : std::max(kSmallestRoom, compressed.size() * kFirstGuessRatio);
  room = std::min(room, most);
  Inflated inflated;
  for (;;) {
    inflated.data = std::string();
    inflated.data.resize(room);
    std::size_t consumed = 0;
    std::size_t produced = 0;
    const libdeflate_result result =
        libdeflate_deflate_decompress_ex(decompressor.get(), compressed.data(), compressed.size(),
                                         inflated.data.data(), room, &consumed, &produced);
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE && room < most) {
      room = room > most / kGrowth ? most : room * kGrowth;
      continue;
    }
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE ||
        (result == LIBDEFLATE_SUCCESS && produced > limit)) {
      inflated.status = InflateStatus::TooLarge;
    } else if (result == LIBDEFLATE_SUCCESS && consumed == compressed.size()) {
      inflated.status = InflateStatus::Done;
      inflated.data.resize(produced);
      return inflated;
    } else {
      inflated.status = InflateStatus::Corrupt;
    }
    inflated.data = std::string();
    return inflated;
  }
}

} // namespace quorrel::security
