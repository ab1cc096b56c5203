// Tags and attachment references as every record stores them.
#include "client/core/json_access.h"
#include "client/core/validators/validator_support.h"
#include "client/core/validators/validators.h"

#include <algorithm>
#include <string>

namespace quorrel {
namespace validation {
namespace {

// Reduces tags and attachment references to the string lists that records store. Unfit elements
// are dropped silently instead of failing the whole record. Tags pass through tagTexts and then
// normalizedTags, while each attachment must pass a check of its length, its characters and its
// path segments.
constexpr std::size_t kMaxAttachments = 10;
constexpr std::size_t kAttachmentLength = 256;

// The ranges are spelled out so that the answer does not depend on the locale; bytes outside ASCII
// match none of them.
bool isAttachmentCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '/' || c == '-';
}

bool isAttachmentReference(std::string_view path) {
  if (path.empty() || path.size() > kAttachmentLength || path.front() == '/') return false;
  if (!std::all_of(path.begin(), path.end(), isAttachmentCharacter)) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view segment =
        path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    // Segments are compared whole: "scans/a..b.jpg" passes, while "scans/../b.jpg" does not. A
    // doubled or trailing slash yields an empty segment and is refused as well.
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

} // namespace

std::vector<std::string> normalizedAttachments(const json::Value& value) {
  std::vector<std::string> paths;
  if (!value.IsArray()) return paths;
  for (const json::Value& element : value.GetArray()) {
    const std::string_view path = json::asStringView(element);
    if (!element.IsString() || !isAttachmentReference(path)) continue;
    // A linear search is enough for at most ten paths, and it keeps the first occurrence in its
    // place.
    if (std::find(paths.begin(), paths.end(), path) != paths.end()) continue;
    paths.emplace_back(path);
    // Counts the accepted paths only, so refused and repeated elements use up no places.
    if (paths.size() == kMaxAttachments) break;
  }
  return paths;
}

} // namespace validation

json::Value normalizeTags(const json::Value& value, json::Allocator& allocator) {
  return validation::stringList(validation::normalizedTags(validation::tagTexts(value)), allocator);
}

json::Value normalizeAttachments(const json::Value& value, json::Allocator& allocator) {
  return validation::stringList(validation::normalizedAttachments(value), allocator);
}

} // namespace quorrel
