// Applying the rules to existing entries: what changes, what is never touched, and re-running.
#include "client/core/json.h"
#include "client/core/rules/rule_backfill.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

// Runs a rule list over stored entries and checks which ones change, what they become and that a
// second run finds nothing to do. Finding and writing are separate steps: one call lists the
// changes with index and id, and another builds the new entry from each change. The helper below
// joins the two for a whole list. These rules are shared by the tests and overlap on purpose,
// since the second one matches any text once the amount reaches 100.
constexpr const char* kRules = R"([
  {"id":"coffee","field":"payee","value":"bottle","category":"dining","renamePayee":"Blue Bottle",
   "addTags":["coffee"]},
  {"id":"everything","value":"","category":"groceries","amountMin":100},
  {"id":"hide","field":"payee","op":"equals","value":"transfer","category":"other",
   "hideFromSpending":true}])";

// The transaction list after writing every change, and the ids that changed.
struct Backfill {
  std::vector<std::string> changed;
  std::string entries;
};

// The list is rewritten in place, so a second call with the same document starts from the result
// of the first.
Backfill backfill(json::Document& transactions, const RuleList& rules) {
  Backfill result;
  // The changes are complete before the first entry is written. Their indexes stay valid because
  // the loop replaces entries and neither adds nor removes one.
  for (const RuleChange& change : ruleBackfillChanges(transactions, rules)) {
    result.changed.push_back(change.id);
    json::Value& entry = transactions[static_cast<json::SizeType>(change.index)];
    // The new value is built with the list's own allocator because it becomes part of that
    // document.
    entry = applyRuleChange(entry, change, transactions.GetAllocator());
  }
  result.entries = json::stringify(transactions);
  return result;
}

TEST(RuleBackfill, RewritesWhatTheRulesWouldChangeAndIsSafeToRerun) {
  // t2 already has everything the coffee rule would give. t4 to t7 reach the amount of 100 but are
  // protected, t4 as a withdrawal and the others by their reserved category. t10 matches no rule,
  // as 5 is below 100.
  json::Document transactions = json::parse(R"([
    {"id":"t1","type":"payment","amount":4,"category":"other","payee":"blue bottle","note":"n"},
    {"id":"t2","type":"payment","amount":4,"category":"dining","payee":"Blue Bottle","tags":["coffee"]},
    {"id":"t3","type":"payment","amount":4,"category":"dining","payee":"Blue Bottle","tags":["work"]},
    {"id":"t4","type":"withdrawal","amount":200,"category":"atm","payee":"bottle"},
    {"id":"t5","type":"payment","amount":200,"category":"atm","payee":"bottle"},
    {"id":"t6","type":"payment","amount":200,"category":"interest"},
    {"id":"t7","type":"payment","amount":200,"category":"untracked"},
    {"id":"t8","type":"income","amount":150,"category":"salary","hidden":true},
    {"id":"t9","type":"payment","amount":5,"category":"other","payee":"Transfer"},
    {"id":"t10","type":"payment","amount":5,"category":"rent"}])");
  const RuleList rules(json::parse(kRules));

  const Backfill first = backfill(transactions, rules);
  EXPECT_EQ(first.changed, (std::vector<std::string>{"t1", "t3", "t8", "t9"}));
  // The rule's tag is added behind the entry's own, so t3 ends with `work` and `coffee`. t8 gets a
  // new category from a rule that hides nothing and still keeps its hidden mark: rules set it but
  // do not clear it.
  EXPECT_EQ(first.entries, json::stringify(json::parse(R"([
    {"id":"t1","type":"payment","amount":4,"category":"dining","payee":"Blue Bottle","note":"n","tags":["coffee"]},
    {"id":"t2","type":"payment","amount":4,"category":"dining","payee":"Blue Bottle","tags":["coffee"]},
    {"id":"t3","type":"payment","amount":4,"category":"dining","payee":"Blue Bottle","tags":["work","coffee"]},
    {"id":"t4","type":"withdrawal","amount":200,"category":"atm","payee":"bottle"},
    {"id":"t5","type":"payment","amount":200,"category":"atm","payee":"bottle"},
    {"id":"t6","type":"payment","amount":200,"category":"interest"},
    {"id":"t7","type":"payment","amount":200,"category":"untracked"},
    {"id":"t8","type":"income","amount":150,"category":"groceries","hidden":true},
    {"id":"t9","type":"payment","amount":5,"category":"other","payee":"Transfer","hidden":true},
    {"id":"t10","type":"payment","amount":5,"category":"rent"}])")));

  // Written entries must satisfy the rules that changed them; otherwise the same ids would be
  // reported on each run.
  EXPECT_TRUE(backfill(transactions, rules).changed.empty());
}

TEST(RuleBackfill, RunsOnlyTheChosenRules) {
  json::Document transactions = json::parse(R"([
    {"id":"t1","type":"payment","amount":400,"category":"other","payee":"blue bottle"}])");
  const std::vector<std::string> chosen{"everything"};
  const std::vector<RuleChange> changes =
      ruleBackfillChanges(transactions, RuleList(json::parse(kRules)).only(chosen));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].category, "groceries");
  // A change carries the resulting payee even if no rule touched it, so a value here does not mean
  // that it differs from the entry.
  EXPECT_EQ(changes[0].payee, "blue bottle");
  EXPECT_TRUE(changes[0].tags.empty());
}

// A full tag list cannot take the rule's tag, so it is not counted as a change on every run.
TEST(RuleBackfill, AFullTagListIsNoChange) {
  std::string tags;
  // Builds t0 to t19, twenty tags, which fills the list.
  for (int index = 0; index < 20; ++index)
    tags += (index ? ",\"t" : "\"t") + std::to_string(index) + "\"";
  // Category and payee already equal what the coffee rule gives, so its tag is the only thing that
  // could still differ.
  const std::string entry = R"([{"id":"t1","type":"payment","amount":4,"category":"dining",)"
                            R"("payee":"Blue Bottle","tags":[)" +
                            tags + "]}]";
  EXPECT_TRUE(ruleBackfillChanges(json::parse(entry), RuleList(json::parse(kRules))).empty());
}

} // namespace
} // namespace quorrel
