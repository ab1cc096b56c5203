// Payee suggestions and payee groups.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/rules/payees.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

// Covers how spellings of a payee are folded into one key, offered as suggestions and collected
// into groups with totals. Suggestions keep spellings apart and only trim them, while groups bring
// together all spellings with the same key and list each one as a variant. Both read the same
// entries and take a locale order, and the groups also take a function that converts an entry's
// amount.
TEST(Payees, KeyFoldsCaseAndWhiteSpace) {
  // A run of mixed white space shrinks to one plain space, and the no-break space and the em space
  // count as white space too.
  EXPECT_EQ(payeeKey("  Blue \t  BOTTLE\u00a0\u2003Coffee "), "blue bottle coffee");
  EXPECT_EQ(payeeKey(" \n "), "");
}

// The last four entries must not count: a withdrawal, a payment in `atm`, a blank payee and a
// missing one. If either of the 50s for Amazon slipped in, its counts and totals below would
// change.
constexpr const char* kEntries = R"([
  {"type":"payment","category":"dining","payee":"Amazon","amount":10},
  {"type":"payment","category":"shopping","payee":"AMAZON ","amount":30,"currency":"EUR"},
  {"type":"payment","category":"shopping","payee":"Amazon","amount":5},
  {"type":"income","category":"salary","payee":"Acme","amount":100},
  {"type":"payment","category":"dining","payee":"zeta","amount":1},
  {"type":"payment","category":"dining","payee":"Beta","amount":1},
  {"type":"withdrawal","category":"atm","payee":"Amazon","amount":50},
  {"type":"payment","category":"atm","payee":"Amazon","amount":50},
  {"type":"payment","category":"dining","payee":"   ","amount":50},
  {"type":"payment","category":"dining","amount":50}])";

TEST(Payees, SuggestsTrimmedPayeesByCountThenName) {
  const LocaleOrder order("en-US");
  std::string out;
  for (const PayeeSuggestion& suggestion : payeeSuggestions(json::parse(kEntries), order))
    out += suggestion.payee + "=" + std::to_string(suggestion.count) + ";";
  // Counts decide first, then the locale's order, which puts "AMAZON" between "Acme" and "Beta"
  // regardless of case. "AMAZON " is trimmed but stays separate from "Amazon".
  EXPECT_EQ(out, "Amazon=2;Acme=1;AMAZON=1;Beta=1;zeta=1;");
}

TEST(Payees, SuggestionsStopAt200) {
  std::string entries = "[";
  // The 250 payees are all different, so the limit and not merging brings the number down to 200.
  for (int index = 0; index < 250; ++index)
    entries += std::string(index ? "," : "") + R"({"type":"payment","category":"x","payee":"p)" +
               std::to_string(index) + "\"}";
  entries += "]";
  EXPECT_EQ(payeeSuggestions(json::parse(entries), LocaleOrder("en-US")).size(), 200u);
}

TEST(Payees, GroupsSpellingsWithTotalsInHomeCurrency) {
  // Euros count double in this household's home currency.
  const HomeAmount homeAmount = [](const json::Value& entry) {
    const double amount = json::numberMember(entry, "amount").value_or(0);
    return json::stringMember(entry, "currency") == "EUR" ? amount * 2 : amount;
  };
  std::string out;
  const LocaleOrder order("en-US");
  for (const PayeeGroup& group : payeeGroups(json::parse(kEntries), homeAmount, order)) {
    out += group.key + "(" + std::to_string(group.count) + "," + json::numberToString(group.total) +
           "):";
    for (const PayeeVariant& variant : group.variants)
      out += "[" + variant.payee + "]" + std::to_string(variant.count) + "," +
             json::numberToString(variant.total) + ";";
    out += " ";
  }
  // "Amazon" adds up to 10 + 5 = 15 and the 30 euros count as 60, giving 75 for three entries. The
  // spelling used twice comes first although its total is smaller, and a variant keeps its
  // trailing space exactly as entered.
  EXPECT_EQ(out, "amazon(3,75):[Amazon]2,15;[AMAZON ]1,60; acme(1,100):[Acme]1,100; "
                 "beta(1,1):[Beta]1,1; zeta(1,1):[zeta]1,1; ");
}

TEST(Payees, VariantsWithEqualCountsOrderByTotal) {
  const char* entries = R"([{"type":"payment","category":"x","payee":"Shop","amount":1},
                            {"type":"payment","category":"x","payee":"SHOP","amount":9}])";
  const HomeAmount homeAmount = [](const json::Value& entry) {
    return json::numberMember(entry, "amount").value_or(0);
  };
  const std::vector<PayeeGroup> groups =
      payeeGroups(json::parse(entries), homeAmount, LocaleOrder("en-US"));
  // These sizes are asserted so that a wrong grouping ends the test before elements are read that
  // do not exist.
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0].variants.size(), 2u);
  // Each spelling occurs once, so the total decides: 9 for "SHOP" against 1 for "Shop".
  EXPECT_EQ(groups[0].variants[0].payee, "SHOP");
}

} // namespace
} // namespace quorrel
