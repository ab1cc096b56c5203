// quorrel_asset_table: compresses the files of a manifest with Brotli and writes them, with the
// digests of their scripts, as one C++ table (client/platform/asset_table.h).
//
//   quorrel_asset_table --manifest FILE --output FILE.cpp --function NAMESPACE::NAME
//
// Each manifest line is "static<TAB>/url/path<TAB>source" or "template<TAB>name<TAB>source".
#include "tools/asset_table/inline_scripts.h"
#include "tools/asset_table/script_digest.h"

#include <algorithm>
#include <brotli/encode.h>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using quorrel::tools::inlineScripts;
using quorrel::tools::scriptDigest;

struct Entry {
  int kind; // 0 static file, 1 template: the order of AssetKind
  std::string path;
  std::string source;
  std::string bytes;
};

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool endsWith(const std::string& text, std::string_view suffix) {
  return text.ends_with(suffix);
}

std::vector<Entry> readManifest(const std::string& manifestPath) {
  std::istringstream lines(readFile(manifestPath));
  std::vector<Entry> entries;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    const std::size_t first = line.find('\t');
    const std::size_t second = line.find('\t', first + 1);
    if (first == std::string::npos || second == std::string::npos)
      throw std::runtime_error("manifest line without three fields: " + line);
    const std::string kind = line.substr(0, first);
    if (kind != "static" && kind != "template")
      throw std::runtime_error("unknown kind of asset: " + kind);
    Entry entry{kind == "static" ? 0 : 1,
                line.substr(first + 1, second - first - 1),
                line.substr(second + 1),
                {}};
    if (entry.kind == 0 && !entry.path.starts_with("/"))
      throw std::runtime_error("a static file's path starts with /: " + entry.path);
    entry.bytes = readFile(entry.source);
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& left, const Entry& right) {
    return std::tie(left.kind, left.path) < std::tie(right.kind, right.path);
  });
  for (std::size_t at = 1; at < entries.size(); ++at)
    if (entries[at].kind == entries[at - 1].kind && entries[at].path == entries[at - 1].path)
      throw std::runtime_error("two assets share the path " + entries[at].path);
  return entries;
}

std::string compress(const std::string& bytes, bool text) {
  std::size_t size = std::max<std::size_t>(BrotliEncoderMaxCompressedSize(bytes.size()), 64);
  std::string compressed(size, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW,
                             text ? BROTLI_MODE_TEXT : BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<std::uint8_t*>(compressed.data())))
    throw std::runtime_error("Brotli compression failed");
  compressed.resize(size);
  return compressed;
}

bool isScriptFile(const std::string& path) {
  return endsWith(path, ".js") || endsWith(path, ".mjs");
}
bool isPage(const std::string& path) {
  return endsWith(path, ".html") || endsWith(path, ".htm");
}
bool isText(const std::string& path) {
  return isScriptFile(path) || isPage(path) || endsWith(path, ".css") || endsWith(path, ".json") ||
         endsWith(path, ".svg") || endsWith(path, ".txt");
}

std::vector<std::string> digests(const std::vector<Entry>& entries) {
  std::vector<std::string> all;
  std::set<std::string> seen;
  auto add = [&](std::string digest) {
    if (seen.insert(digest).second) all.push_back(std::move(digest));
  };
  for (const Entry& entry : entries) {
    if (entry.kind == 0 && isScriptFile(entry.path)) add(scriptDigest(entry.bytes));
    if (isPage(entry.path)) {
      try {
        for (const std::string& script : inlineScripts(entry.bytes))
          add(scriptDigest(script));
      } catch (const quorrel::tools::UnlistableScript& error) {
        throw std::runtime_error(entry.source + ": " + error.what());
      }
    }
  }
  return all;
}

std::string cppString(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      static const char* hex = "0123456789abcdef";
      quoted += "\\x";
      quoted += hex[(c >> 4) & 0xf];
      quoted += hex[c & 0xf];
      quoted += "\"\"";
      continue;
    }
    quoted += c;
  }
  return quoted + "\"";
}

void writeBytes(std::ostream& out, const std::string& bytes) {
  static const char* hex = "0123456789abcdef";
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    out << (at % 24 == 0 ? "\n    " : "") << "0x" << hex[byte >> 4] << hex[byte & 0xf] << ',';
  }
}

void writeTable(std::ostream& out, const std::vector<Entry>& entries,
                const std::vector<std::string>& scriptDigests, const std::string& function) {
  const std::size_t split = function.rfind("::");
  const std::string space = split == std::string::npos ? "" : function.substr(0, split);
  const std::string name = split == std::string::npos ? function : function.substr(split + 2);

  out << "// Generated by tools/asset_table from the client's files; do not edit.\n"
      << "#include <cstdint>\n#include <string_view>\n\n"
      << "#include \"client/platform/asset_table.h\"\n\n"
      << "namespace {\n\nusing quorrel::platform::Asset;\nusing quorrel::platform::AssetKind;\n\n";
  for (std::size_t at = 0; at < entries.size(); ++at) {
    out << "// " << entries[at].path << "\nconstexpr std::uint8_t file" << at << "[] = {";
    writeBytes(out, compress(entries[at].bytes, isText(entries[at].path)));
    out << "\n};\n";
  }
  out << "\nconstexpr Asset tableAssets[] = {\n";
  for (std::size_t at = 0; at < entries.size(); ++at)
    out << "    {" << (entries[at].kind == 0 ? "AssetKind::StaticFile" : "AssetKind::Template")
        << ", " << cppString(entries[at].path) << ", file" << at << ", " << entries[at].bytes.size()
        << "},\n";
  out << "};\n\n";
  if (!scriptDigests.empty()) {
    out << "constexpr std::string_view tableDigests[] = {\n";
    for (const std::string& digest : scriptDigests)
      out << "    " << cppString(digest) << ",\n";
    out << "};\n\n";
  }
  out << "} // namespace\n\n";
  if (!space.empty()) out << "namespace " << space << " {\n\n";
  out << "const quorrel::platform::AssetTable& " << name << "() {\n"
      << "  static constexpr quorrel::platform::AssetTable table{tableAssets, "
      << (scriptDigests.empty() ? "{}" : "tableDigests") << "};\n  return table;\n}\n";
  if (!space.empty()) out << "\n} // namespace " << space << "\n";
}

} // namespace

int main(int argc, char** argv) {
  std::string manifest, output, function;
  for (int at = 1; at + 1 < argc; at += 2) {
    const std::string option = argv[at];
    if (option == "--manifest")
      manifest = argv[at + 1];
    else if (option == "--output")
      output = argv[at + 1];
    else if (option == "--function")
      function = argv[at + 1];
  }
  if (manifest.empty() || output.empty() || function.empty()) {
    std::cerr << "usage: quorrel_asset_table --manifest FILE --output FILE.cpp --function NAME\n";
    return 2;
  }
  try {
    const std::vector<Entry> entries = readManifest(manifest);
    if (entries.empty()) throw std::runtime_error("the manifest lists no files");
    std::ostringstream table;
    writeTable(table, entries, digests(entries), function);
    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file << table.str();
    if (!file.flush()) throw std::runtime_error("cannot write " + output);
  } catch (const std::exception& error) {
    std::cerr << "quorrel_asset_table: " << error.what() << "\n";
    std::remove(output.c_str());
    return 1;
  }
  return 0;
}
