// The text test every category rule makes: contains, equals, or a regular expression.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace quorrel {

enum class MatchOperator { Contains, Equals, Regex };

// `equals` and `regex` by name; anything else is `contains`.
MatchOperator readMatchOperator(std::string_view name);
std::string_view matchOperatorName(MatchOperator op);

// A text to be matched, lower-cased once however many rules look at it.
class MatchText {
public:
  explicit MatchText(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  const std::string& lowered() const;

private:
  std::string text_;
  mutable std::optional<std::string> lowered_;
};

// A rule's value made ready to test many texts: lower-cased once, its pattern compiled once.
// `contains` and `equals` compare lower-cased texts. `regex` searches anywhere in the text,
// ignoring case; a pattern that does not compile never matches. Patterns are RE2's: JavaScript
// look-around and back-references do not compile, and matching time stays linear in the text.
class TextMatcher {
public:
  TextMatcher(MatchOperator op, std::string_view value);
  bool matches(const MatchText& text) const;

private:
  MatchOperator op_;
  std::string loweredValue_;
  std::shared_ptr<const re2::RE2> pattern_;
};

bool textMatches(std::string_view text, MatchOperator op, std::string_view value);

} // namespace quorrel
