// The editor's pattern check: what the matcher can run passes, everything else is refused with a
// message that names the reason.
#include "client/core/rules/pattern_check.h"
#include "client/core/rules/text_match.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

TEST(PatternCheck, PatternsTheMatcherRunsPassAndMatch) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "anything"},         {"^uber", "UBER *TRIP"},
      {"\\d{3,}", "ref 12345"}, {"(?P<shop>amazon|amzn)", "AMZN Mktp"},
      {"caf[eé]", "Café Luna"}, {"a{1000}", std::string_view()},
  };
  for (const auto& [pattern, text] : cases) {
    EXPECT_EQ(patternRefusal(pattern), std::nullopt) << pattern;
    if (!text.empty()) {
      EXPECT_TRUE(textMatches(text, MatchOperator::Regex, pattern)) << pattern;
    }
  }
}

TEST(PatternCheck, WhatTheMatcherCannotRunIsRefusedWithItsReason) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"coffee(?= shop)", "Look-ahead and look-behind"},
      {"(?!refund)amazon", "Look-ahead and look-behind"},
      {"(?<=pos )coffee", "Look-ahead and look-behind"},
      {"(?<!no )coffee", "Look-ahead and look-behind"},
      {"(a)\\1", "Back-references, such as \\1, cannot be used"},
      {"(?P<shop>amazon)\\k<shop>", "Back-references"},
      {"(?<shop>amazon)", "Write a named group as (?P<name>…)"},
      {"(coffee", "not a valid regular expression: a bracket ( is never closed."},
      {"coffee)", "a ) has no ( before it"},
      {"[a-", "a [ is never closed"},
      {"*coffee", "* has nothing before it to repeat"},
      {"a**", "** repeats a repetition"},
      {"a{1001}", "the count {1001} is not valid"},
      {"[z-a]", "z-a is not a valid range"},
      {"coffee\\", "it ends with a lone \\"},
  };
  for (const auto& [pattern, message] : cases) {
    const std::optional<std::string> refusal = patternRefusal(pattern);
    ASSERT_TRUE(refusal.has_value()) << pattern;
    EXPECT_NE(refusal->find(message), std::string::npos) << pattern << ": " << *refusal;
    // Exactly the patterns the matcher gives up on: saved anyway, they would never match.
    EXPECT_FALSE(textMatches("coffee (a)a amazon", MatchOperator::Regex, pattern)) << pattern;
  }
}

TEST(PatternCheck, APatternTooLargeToRunIsRefused) {
  // Every letter of every script, a thousand times over: a program far above the memory a rule
  // may take.
  const std::string_view pattern = "\\pL{1000}";
  EXPECT_EQ(patternRefusal(pattern), "This pattern is too large to run: make it shorter.");
  EXPECT_FALSE(textMatches(std::string(1000, 'a'), MatchOperator::Regex, pattern));
}

} // namespace
} // namespace quorrel
