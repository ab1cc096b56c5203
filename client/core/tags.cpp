// The tag rules on plain texts.
#include "client/core/tags.h"

#include "client/core/js_text.h"
#include "client/core/json_access.h"

#include <unordered_set>

namespace quorrel {
namespace {

// Turns a JSON value into tags in two steps: tagTexts gathers the raw texts, and normalizedTags
// cleans and limits them. A value that is neither text nor list gives no tags rather than an
// error.
constexpr std::size_t kMaxTags = 20;
constexpr std::size_t kTagLength = 40;

void splitAtCommas(std::string_view text, std::vector<std::string>& out) {
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // Empty pieces are kept, so "a,,b" gives "a", "" and "b"; normalizedTags drops them later.
    out.emplace_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return;
    start = comma + 1;
  }
}

} // namespace

std::vector<std::string> tagTexts(const json::Value& value) {
  std::vector<std::string> texts;
  if (value.IsString()) {
    splitAtCommas(json::asStringView(value), texts);
  } else if (value.IsArray()) {
    for (const json::Value& element : value.GetArray())
      if (element.IsString() || element.IsNumber()) texts.push_back(json::jsString(element));
  }
  return texts;
}

std::vector<std::string> normalizedTags(std::span<const std::string> texts) {
  std::vector<std::string> tags;
  std::unordered_set<std::string> seen;
  for (const std::string& text : texts) {
    // The cut can end on a space, as with 39 letters, a space and another word, hence the second
    // trim. Cutting before the duplicate check makes texts that differ only after unit 40 count as
    // one.
    std::string tag = jsTrim(utf16Prefix(jsLowerCase(jsTrim(text)), kTagLength));
    if (tag.empty() || !seen.insert(tag).second) continue;
    tags.push_back(std::move(tag));
    if (tags.size() == kMaxTags) break;
  }
  return tags;
}

} // namespace quorrel
