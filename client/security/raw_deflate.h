// Raw DEFLATE (RFC 1951: no zlib or gzip header or trailer) of whole buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace quorrel::security {

// Compressed bytes in a buffer that was never zero-filled (the bound is as large as the input).
struct Deflated {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
  std::span<const std::uint8_t> span() const { return {bytes.get(), size}; }
};

// Fast compression: the document's JSON text compresses within a few per cent of what slower
// levels reach. Throws std::bad_alloc when memory runs out.
Deflated deflateRaw(std::span<const std::uint8_t> data);

enum class InflateStatus { Done, Corrupt, TooLarge };

struct Inflated {
  InflateStatus status = InflateStatus::Corrupt;
  std::string data; // set when Done
};

// Decompresses one complete stream. Output longer than `limit` bytes stops with TooLarge without
// taking more memory than the limit; damaged input, a stream cut short and bytes after its final
// block are Corrupt.
Inflated inflateRaw(std::span<const std::uint8_t> compressed, std::size_t limit);

} // namespace quorrel::security
