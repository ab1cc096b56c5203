// Amounts of occurrences, how they count, and the balance entries of counted occurrences.
#include "client/core/bills/bill_amounts.h"
#include "client/core/bills/counted_occurrences.h"
#include "client/core/bills/occurrence_counting.h"
#include "client/core/json_access.h"

#include <gtest/gtest.h>

namespace quorrel::bills {
namespace {

// Covers the chain from a bill to an account balance: which amount and currency an occurrence has,
// whether it counts as paid on a given day, and which counted occurrences become balance entries.
// Bills and payment records are parsed from JSON, and today is passed in as a text date, so
// results do not depend on the clock. The last test reads the ids of such entries back into bill
// and date.
TEST(BillAmounts, ScheduleAndRecordedAmounts) {
  // The plain amount of 99 must not appear in any result: once a schedule exists it decides, even
  // for dates before its first entry.
  const json::Document bill = json::parse(R"({"amount": 99, "currency": "USD", "amountSchedule": [
      {"effectiveDate": "2025-03-01", "amount": 1000},
      {"effectiveDate": "2026-03-01", "amount": 1050},
      {"effectiveDate": "2027-03-01", "amount": 1100}]})");
  // The dates sit on the edges. One before the first entry takes that entry's 1000, the day before
  // a change keeps the old amount, and the effective date itself already has the new one, so
  // 2026-02-28 gives 1000 and 2026-03-01 gives 1050.
  const struct {
    const char* date;
    double amount;
  } cases[] = {{"2024-12-01", 1000},
               {"2025-03-01", 1000},
               {"2026-02-28", 1000},
               {"2026-03-01", 1050},
               {"2030-01-01", 1100}};
  for (const auto& test : cases)
    EXPECT_EQ(amountAt(bill, test.date), test.amount) << test.date;
  EXPECT_EQ(amountAt(json::parse(R"({"amount": 12.5})"), "2026-01-01"), 12.5);

  const json::Document skipped = json::parse(R"({"skipped": true, "amount": 5})");
  const json::Document recorded =
      json::parse(R"({"paid": true, "amount": 1075, "currency": "EUR"})");
  // A skip wins over an amount in the same record, so the result is 0 and not 5. A recorded amount
  // wins over the schedule's 1050, and without a record the schedule applies.
  EXPECT_EQ(occurrenceAmount(bill, &skipped, "2026-04-01"), 0);
  EXPECT_EQ(occurrenceAmount(bill, &recorded, "2026-04-01"), 1075);
  EXPECT_EQ(occurrenceAmount(bill, nullptr, "2026-04-01"), 1050);
  EXPECT_EQ(occurrenceCurrency(bill, &recorded), "EUR");
  // A record without a currency falls back to the bill's.
  EXPECT_EQ(occurrenceCurrency(bill, &skipped), "USD");
}

TEST(OccurrenceCounting, Table) {
  const char* today = "2026-12-15";
  // shown and counts are kept apart because they can differ: an automatic estimate whose date has
  // come is shown as paid but does not count until it is marked paid. Today itself belongs to the
  // dates that have come, so an automatic bill counts on the 15th and not on the 16th.
  const struct {
    const char* name;
    const char* bill;
    const char* payment; // empty: no record
    const char* date;
    bool shown;
    bool counts;
    DisplayStatus status;
  } cases[] = {
      {"auto-count, date come", R"({"autoPay":true})", "", "2026-12-15", true, true,
       DisplayStatus::Paid},
      {"auto-count, date ahead", R"({"autoPay":true})", "", "2026-12-16", false, false,
       DisplayStatus::AutoPay},
      {"auto-count estimate waits for a paid mark", R"({"autoPay":true,"estimate":true})", "",
       "2026-12-10", true, false, DisplayStatus::NeedsAttention},
      {"auto-count estimate marked paid", R"({"autoPay":true,"estimate":true})", R"({"paid":true})",
       "2026-12-10", true, true, DisplayStatus::Paid},
      {"estimate due today needs attention", R"({"estimate":true})", "", "2026-12-15", false, false,
       DisplayStatus::NeedsAttention},
      {"manual, past", R"({})", "", "2026-12-14", false, false, DisplayStatus::Overdue},
      {"manual, marked paid", R"({})", R"({"paid":true})", "2026-12-14", true, true,
       DisplayStatus::Paid},
      {"skipped beats auto-count", R"({"autoPay":true})", R"({"skipped":true,"paid":true})",
       "2026-12-01", false, false, DisplayStatus::Overdue},
      {"one-time ahead", R"({"recurring":false})", "", "2026-12-20", false, false,
       DisplayStatus::OneTime},
      {"recurring ahead", R"({})", "", "2026-12-20", false, false, DisplayStatus::Recurring},
  };
  for (const auto& test : cases) {
    const json::Document bill = json::parse(test.bill);
    const json::Document payment = json::parse(*test.payment ? test.payment : "{}");
    // No record is passed as a null pointer and not as an empty object, which is the form the
    // functions take for an occurrence nobody has touched.
    const json::Value* record = *test.payment ? &payment : nullptr;
    EXPECT_EQ(shownAsPaid(bill, record, test.date, today), test.shown) << test.name;
    EXPECT_EQ(countsAsPaid(bill, record, test.date, today), test.counts) << test.name;
    // In the skipped row the record also says paid, yet the skip removes that, and the past date
    // alone then gives Overdue.
    EXPECT_EQ(displayStatus(bill, record, test.date, today), test.status) << test.name;
  }
  // These fix three pairs, with what needs action before what is settled or runs by itself; they
  // do not fix the place of every status.
  EXPECT_LT(statusOrder(DisplayStatus::NeedsAttention), statusOrder(DisplayStatus::Overdue));
  EXPECT_LT(statusOrder(DisplayStatus::AutoPay), statusOrder(DisplayStatus::Recurring));
  EXPECT_LT(statusOrder(DisplayStatus::OneTime), statusOrder(DisplayStatus::Paid));
}

// A bank account reconciled on 2026-10-31: counted occurrences after that add entries of their
// own; one paid by a real entry, a skipped one, an estimate and an archived bill add none.
TEST(BillEntries, CountedOccurrencesBecomeBalanceEntries) {
  // Rent on 1 November is linked to a transaction, so an entry of its own would count the money
  // twice. The pay on 25 October falls before the reconciled date, and the one on 25 December is
  // marked paid but lies after today. Power is an unconfirmed estimate, its one record being a
  // skip. The bill on the closed account adds nothing either.
  const json::Document document = json::parse(R"({
    "accounts": [
      {"id": "bank", "kind": "bank", "currency": "USD", "reconciledOn": "2026-10-31"},
      {"id": "closed", "kind": "bank", "currency": "USD", "active": false}],
    "bills": [
      {"id": "rent", "direction": "out", "startDate": "2026-09-01", "amount": 900, "currency": "USD",
       "category": "rent", "autoPay": true, "accountId": "bank"},
      {"id": "pay", "direction": "in", "startDate": "2026-09-25", "amount": 2000, "currency": "USD",
       "category": "salary", "accountId": "bank"},
      {"id": "power", "direction": "out", "startDate": "2026-09-20", "amount": 70, "currency": "USD",
       "autoPay": true, "estimate": true, "accountId": "bank"},
      {"id": "old", "direction": "out", "startDate": "2026-09-02", "amount": 5, "currency": "USD",
       "autoPay": true, "active": false, "accountId": "bank"},
      {"id": "elsewhere", "direction": "out", "startDate": "2026-09-02", "amount": 5,
       "currency": "USD", "autoPay": true, "accountId": "closed"}],
    "billPayments": [
      {"billId": "rent", "occurrenceDate": "2026-11-01", "paid": true, "transactionId": "t1"},
      {"billId": "rent", "occurrenceDate": "2026-12-01", "paid": true, "amount": 950},
      {"billId": "pay", "occurrenceDate": "2026-10-25", "paid": true},
      {"billId": "pay", "occurrenceDate": "2026-11-25", "paid": true, "amount": 2100, "currency": "EUR"},
      {"billId": "pay", "occurrenceDate": "2026-12-25", "paid": true},
      {"billId": "power", "occurrenceDate": "2026-12-20", "skipped": true}]})");
  // The entries take their memory from this document's allocator, so it is declared before them
  // and must outlive them.
  json::Document scratch;
  const json::Value entries =
      billEntriesForBalances(document["bills"], document["billPayments"], document["accounts"],
                             "2026-12-15", scratch.GetAllocator());
  // What remains is the rent of 1 December and the pay of 25 November. They follow the order of
  // the bills, not of the dates.
  ASSERT_EQ(entries.Size(), 2u);
  // The text comparison also fixes the order of members. The id joins a prefix, the bill's id and
  // the date; direction out becomes a payment and in an income. Amount and currency come from the
  // record where it has them, so 950 replaces 900 while USD is the bill's own.
  EXPECT_EQ(
      json::stringify(entries[0]),
      R"({"id":"recurring-rent-2026-12-01","type":"payment","method":"card","date":"2026-12-01","amount":950,"currency":"USD","category":"rent","accountId":"bank","createdAt":"2026-12-01T00:00:00.000Z"})");
  EXPECT_EQ(
      json::stringify(entries[1]),
      R"({"id":"recurring-pay-2026-11-25","type":"income","method":"card","date":"2026-11-25","amount":2100,"currency":"EUR","category":"salary","accountId":"bank","createdAt":"2026-11-25T00:00:00.000Z"})");
  // The variant for one account finds bills and payments in the whole document. It must give the
  // same two entries, since no other account contributes any.
  const json::Value one = billEntriesForAccount(document, document["accounts"][0], "2026-12-15",
                                                scratch.GetAllocator());
  EXPECT_EQ(json::stringify(one), json::stringify(entries));
}

TEST(BillEntries, IdsReadBack) {
  // The bill id contains a hyphen itself, so the id cannot be split at the first one. The date is
  // the fixed-length end, and what lies between it and the prefix is the bill.
  const auto parsed = parseRecurringEntryId("recurring-9f1c-ab-2026-12-01");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->billId, "9f1c-ab");
  EXPECT_EQ(parsed->date, "2026-12-01");
  // In turn: a month of 13, no bill id between prefix and date, another prefix, and no hyphen
  // before the date.
  for (const char* bad : {"recurring-x-2026-13-01", "recurring-2026-12-01", "txn-a-2026-12-01",
                          "recurring-x2026-12-01"})
    EXPECT_FALSE(parseRecurringEntryId(bad)) << bad;
}

} // namespace
} // namespace quorrel::bills
