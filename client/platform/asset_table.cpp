// Lookup and Brotli decoding of the embedded assets.
#include "client/platform/asset_table.h"

#include <algorithm>
#include <array>
#include <brotli/decode.h>
#include <utility>

namespace quorrel::platform {

// Finds embedded files by kind and exact path, decodes them on demand and picks their content
// type. Both public lookups go through one binary search, which depends on the table being sorted
// by kind and then path, the order in which the pairs compare. Decoding makes a fresh string on
// each call and keeps no cache.
const Asset* AssetTable::find(AssetKind kind, std::string_view path) const {
  auto key = [](const Asset& asset) { return std::pair(asset.kind, asset.path); };
  auto found =
      std::lower_bound(assets_.begin(), assets_.end(), std::pair(kind, path),
                       [&](const Asset& asset, const auto& wanted) { return key(asset) < wanted; });
  // The search gives the first entry not less than the wanted one, which may be another file, so
  // both parts are compared again.
  if (found == assets_.end() || found->kind != kind || found->path != path) return nullptr;
  return &*found;
}

const Asset* AssetTable::findStaticFile(std::string_view urlPath) const {
  return find(AssetKind::StaticFile, urlPath);
}

const Asset* AssetTable::findTemplate(std::string_view name) const {
  return find(AssetKind::Template, name);
}

std::string decompress(const Asset& asset) {
  std::string bytes(asset.size, '\0');
  // Goes in as the buffer's capacity and comes back as the number of bytes written, so a file that
  // decodes short is caught below.
  std::size_t decodedSize = bytes.size();
  const BrotliDecoderResult result =
      BrotliDecoderDecompress(asset.brotli.size(), asset.brotli.data(), &decodedSize,
                              reinterpret_cast<std::uint8_t*>(bytes.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != asset.size)
    throw AssetError("the embedded file " + std::string(asset.path) + " is damaged");
  return bytes;
}

std::string_view contentTypeForPath(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> types{{
      {".html", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".txt", "text/plain; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".wasm", "application/wasm"},
  }};
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: in "/v1.2/readme" the dot is at 3 and the
  // slash at 5, so the default type applies.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    const std::string_view extension = path.substr(dot);
    for (const auto& [known, type] : types)
      if (known == extension) return type;
  }
  return "application/octet-stream";
}

} // namespace quorrel::platform
