// The text test of category rules: contains, equals and RE2 patterns from synced data.
#include "client/core/rules/text_match.h"

#include <gtest/gtest.h>
#include <string>

namespace quorrel {
namespace {

TEST(TextMatch, ComparesIgnoringCase) {
  struct Case {
    const char* text;
    MatchOperator op;
    const char* value;
    bool matches;
  };
  for (const Case& row : std::initializer_list<Case>{
           {"Blue Bottle Coffee", MatchOperator::Contains, "BOTTLE", true},
           {"Blue Bottle Coffee", MatchOperator::Contains, "", true},
           {"", MatchOperator::Contains, "x", false},
           {"ÉPICERIE Dupont", MatchOperator::Contains, "épicerie", true},
           {"Blue Bottle", MatchOperator::Equals, "blue bottle", true},
           {"Blue Bottle ", MatchOperator::Equals, "blue bottle", false},
           {"", MatchOperator::Equals, "", true},
           {"Uber *Trip 1234", MatchOperator::Regex, R"(^uber\s*\*)", true},
           {"UBER EATS", MatchOperator::Regex, "eats$", true},
           {"Lyft", MatchOperator::Regex, "^uber", false},
           {"anything", MatchOperator::Regex, "", true},
           {"CAFÉ", MatchOperator::Regex, "café", true},
       })
    EXPECT_EQ(textMatches(row.text, row.op, row.value), row.matches)
        << row.text << " / " << row.value;
}

// Patterns RE2 cannot compile, JavaScript's look-around and back-references among them, never
// match and raise nothing.
TEST(TextMatch, APatternThatDoesNotCompileNeverMatches) {
  for (const char* pattern : {"(unclosed", "[z-a]", "(?=uber)uber", "(a)\\1", "a{2000}", "\xff"})
    EXPECT_FALSE(textMatches("uber uber aa", MatchOperator::Regex, pattern)) << pattern;
}

TEST(TextMatch, NestedRepetitionRunsInLinearTime) {
  // A backtracking engine takes about 2^50 steps here; RE2 answers after one pass.
  const std::string text = std::string(50000, 'a') + "!";
  EXPECT_FALSE(textMatches(text, MatchOperator::Regex, "(a+)+$"));
  EXPECT_FALSE(textMatches(text, MatchOperator::Regex, "^(a|aa)+$"));
  EXPECT_TRUE(textMatches(text, MatchOperator::Regex, "(a+)+!$"));
}

TEST(TextMatch, ReadsOperatorNames) {
  EXPECT_EQ(readMatchOperator("equals"), MatchOperator::Equals);
  EXPECT_EQ(readMatchOperator("regex"), MatchOperator::Regex);
  EXPECT_EQ(readMatchOperator("REGEX"), MatchOperator::Contains);
  EXPECT_EQ(matchOperatorName(MatchOperator::Contains), "contains");
}

} // namespace
} // namespace quorrel
