// The client's files compiled into the executable: static files served by path, and templates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorrel::platform {

// Static files are served under their URL path ("/quorrel.css"); templates are read by the client
// under their name ("web/document.html") and are never served as they are.
enum class AssetKind : std::uint8_t { StaticFile, Template };

struct Asset {
  AssetKind kind;
  std::string_view path;
  std::span<const std::uint8_t> brotli;
  std::size_t size;
};

// A table of assets that stays compressed until a file is read. The build generates one
// (tools/asset_table) with its assets sorted by kind, then path.
class AssetTable {
public:
  constexpr AssetTable(std::span<const Asset> sortedAssets,
                       std::span<const std::string_view> scriptDigests)
      : assets_(sortedAssets), scriptDigests_(scriptDigests) {}

  // Exact lookups; nullptr when the table has no such file.
  const Asset* findStaticFile(std::string_view urlPath) const;
  const Asset* findTemplate(std::string_view name) const;

  // The content-security digests ("'sha256-<base64>'") of every script file and of every
  // inline script in the table's pages and templates, in path order.
  std::span<const std::string_view> scriptDigests() const { return scriptDigests_; }
  std::span<const Asset> assets() const { return assets_; }

private:
  const Asset* find(AssetKind kind, std::string_view path) const;

  std::span<const Asset> assets_;
  std::span<const std::string_view> scriptDigests_;
};

// An asset whose compressed bytes do not decode to its recorded size.
class AssetError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The file's bytes. Throws AssetError.
std::string decompress(const Asset& asset);

// The Content-Type to serve a file with, from its extension; "application/octet-stream" when
// the extension is not known.
std::string_view contentTypeForPath(std::string_view path);

} // namespace quorrel::platform
