// Contains, equals and regular-expression tests over rule values.
#include "client/core/rules/text_match.h"

#include "client/core/js_text.h"
#include "client/core/rules/pattern_cache.h"

#include <re2/re2.h>

namespace quorrel {

// Converts operator names to and from their enum and runs the text test. TextMatcher prepares just
// what its operator needs, a compiled pattern or a lower-cased value, and matches() later picks
// the same branch.
MatchOperator readMatchOperator(std::string_view name) {
  if (name == "equals") return MatchOperator::Equals;
  if (name == "regex") return MatchOperator::Regex;
  return MatchOperator::Contains;
}

std::string_view matchOperatorName(MatchOperator op) {
  switch (op) {
  case MatchOperator::Equals:
    return "equals";
  case MatchOperator::Regex:
    return "regex";
  case MatchOperator::Contains:
    break;
  }
  return "contains";
}

// Fills the cache on first use although the method is const, and takes no lock, so threads should
// not share one MatchText.
const std::string& MatchText::lowered() const {
  if (!lowered_) lowered_ = jsLowerCase(text_);
  return *lowered_;
}

TextMatcher::TextMatcher(MatchOperator op, std::string_view value) : op_(op) {
  if (op_ == MatchOperator::Regex)
    pattern_ = compiledPattern(value);
  else
    loweredValue_ = jsLowerCase(value);
}

bool TextMatcher::matches(const MatchText& text) const {
  switch (op_) {
  case MatchOperator::Regex:
    return pattern_ != nullptr &&
           re2::RE2::PartialMatch(re2::StringPiece(text.text().data(), text.text().size()),
                                  *pattern_);
  case MatchOperator::Equals:
    return text.lowered() == loweredValue_;
  case MatchOperator::Contains:
    break;
  }
  // An empty value is found at position 0, so a contains test with it matches any text.
  return text.lowered().find(loweredValue_) != std::string::npos;
}

bool textMatches(std::string_view text, MatchOperator op, std::string_view value) {
  return TextMatcher(op, value).matches(MatchText(std::string(text)));
}

} // namespace quorrel
