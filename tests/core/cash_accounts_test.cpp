// The cash-account helpers that operations use outside migration.
#include "client/core/cash_accounts.h"
#include "client/core/json_access.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

// Calls the two cash-account helpers on small parsed documents and compares the printed JSON, so
// the order of members and accounts counts as well as the values. Merging folds the cash accounts
// of one currency into a single survivor and points transactions at it. Ensuring adds an account
// for a tracked currency that has none and switches off the one of an untracked currency.
TEST(CashAccounts, MergeOrdersActiveThenOldestThenId) {
  json::Document document = json::parse(
      R"({"accounts":[)"
      R"({"id":"b","kind":"cash","currency":"USD","openingBalance":1,"active":false,"createdAt":"2020"},)"
      R"({"id":"z","kind":"cash","currency":"USD","openingBalance":2,"active":true,"createdAt":"2024"},)"
      R"({"id":"a","kind":"cash","currency":"USD","openingBalance":4,"active":true,"createdAt":"2024"},)"
      R"({"id":"bank","kind":"bank","currency":"USD","openingBalance":100}],)"
      R"("transactions":[{"accountId":"b"},{"accountId":"z"},{"accountId":"bank"}]})");
  // Of the three USD accounts, b is inactive, and a and z are equally old, so a wins by its id.
  // Its balance becomes 1 + 2 + 4 = 7, and the bank account stays as it was.
  mergeDuplicateCashAccounts(document, document.GetAllocator());
  EXPECT_EQ(
      json::stringify(document["accounts"]),
      R"([{"id":"a","kind":"cash","currency":"USD","openingBalance":7,"active":true,"createdAt":"2024"},)"
      R"({"id":"bank","kind":"bank","currency":"USD","openingBalance":100}])");
  EXPECT_EQ(json::stringify(document["transactions"]),
            R"([{"accountId":"a"},{"accountId":"a"},{"accountId":"bank"}])");
}

TEST(CashAccounts, EnsureAddsMissingAndRetiresUntracked) {
  json::Document document = json::parse(
      R"({"settings":{"homeCurrency":"USD","foreignCurrency":"JPY"},)"
      R"("accounts":[{"id":"sys-cash-EUR","kind":"cash","currency":"EUR","active":true}]})");
  auto& allocator = document.GetAllocator();
  ensureCashAccounts(
      document["accounts"], document["settings"],
      [&](std::string_view code) {
        // The callback supplies the timestamp, which gives the new accounts a fixed createdAt to
        // compare.
        return makeCashAccount(code, "2026-12-15T00:00:00.000Z", allocator);
      },
      allocator);
  EXPECT_EQ(
      json::stringify(document["accounts"]),
      R"([{"id":"sys-cash-EUR","kind":"cash","currency":"EUR","active":false},)"
      R"({"id":"sys-cash-USD","name":"USD - Cash","kind":"cash","openingBalance":0,"currency":"USD","active":true,"createdAt":"2026-12-15T00:00:00.000Z"},)"
      R"({"id":"sys-cash-JPY","name":"JPY - Cash","kind":"cash","openingBalance":0,"currency":"JPY","active":true,"createdAt":"2026-12-15T00:00:00.000Z"}])");
}

} // namespace
} // namespace quorrel
