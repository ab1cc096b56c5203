// How many entries a payee merge would rewrite: the count the merge panel shows.
#include "client/core/json.h"
#include "client/money/categories/payee_merge.h"

#include <gtest/gtest.h>

namespace quorrel::categories {
namespace {

// Runs payeeMergeCount over one fixed list of transactions and compares the count for each set of
// chosen spellings and target. Spellings match exactly, down to case and trailing space, while the
// target counts as if trimmed and a blank one gives 0.
TEST(PayeeMerge, CountsTheChosenSpellingsThatDoNotAlreadyReadTheTarget) {
  const json::Document transactions = json::parse(R"([
    {"type":"payment","category":"shopping","payee":"Amazon"},
    {"type":"payment","category":"shopping","payee":"AMAZON "},
    {"type":"payment","category":"shopping","payee":"AMAZON "},
    {"type":"payment","category":"shopping","payee":"amazon"},
    {"type":"income","category":"refund","payee":"amazon"},
    {"type":"withdrawal","category":"atm","payee":"amazon"},
    {"type":"payment","category":"atm","payee":"amazon"},
    {"type":"payment","category":"dining","payee":"Cafe"}
  ])");
  struct Case {
    std::vector<std::string> from;
    std::string_view to;
    std::size_t count;
  };
  // Four rows read "amazon", but the withdrawal and the payment in category atm are left out,
  // which leaves 2. With "Amazon.com" as the target, every chosen spelling differs from it, so the
  // count is 1 + 2 + 2 = 5.
  const Case cases[] = {
      {{"Amazon", "AMAZON "}, "Amazon", 2},
      {{"Amazon", "AMAZON "}, " Amazon ", 2},
      {{"amazon"}, "Amazon", 2},
      {{"Amazon", "AMAZON ", "amazon"}, "Amazon.com", 5},
      {{"Amazon"}, "Amazon", 0},
      {{"Amazon", "AMAZON "}, "  ", 0},
      {{"Nobody"}, "Amazon", 0},
      {{}, "Amazon", 0},
  };
  for (const Case& test : cases)
    EXPECT_EQ(payeeMergeCount(transactions, test.from, test.to), test.count) << test.to;
}

} // namespace
} // namespace quorrel::categories
