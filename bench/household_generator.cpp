// A deterministic household generator: plausible payees, amounts, dates and notes.
#include "household_generator.h"

#include "client/core/dates.h"
#include "client/core/document.h"
#include "client/core/json.h"
#include "client/core/json_access.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace quorrel::bench {
namespace {

// Builds a household document as JSON text from a single stream of pseudo-random numbers, so the
// same count gives the same text each time. generateHouseholdText starts from the default
// document, adds four accounts, then spreads the transactions over about ten years. Ids, payees,
// amounts and optional members all draw from the one stream in turn, so adding, removing or
// reordering a draw changes everything generated after it.
class Stream {
public:
  explicit Stream(std::uint64_t seed) : state_(seed) {}
  // A xorshift step: from a nonzero state it never reaches zero, while a zero seed would return 0
  // forever.
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // Gives 0 to bound - 1, so below(4) is 0, 1, 2 or 3. The bound must not be 0.
  std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

private:
  std::uint64_t state_;
};

// Shapes two draws as a version 4 UUID. The literal 4 is the version digit, and 0x8000 over 14
// random bits makes the fourth group start with 8, 9, a or b: bits of 0x3FFF give bfff. The text
// has 36 characters, which fit the buffer.
std::string uuidFrom(Stream& stream) {
  char text[40];
  const std::uint64_t a = stream.next(), b = stream.next();
  std::snprintf(text, sizeof text, "%08llx-%04llx-4%03llx-%04llx-%012llx",
                static_cast<unsigned long long>(a >> 32),
                static_cast<unsigned long long>((a >> 16) & 0xFFFF),
                static_cast<unsigned long long>(a & 0xFFF),
                static_cast<unsigned long long>(0x8000 | ((b >> 48) & 0x3FFF)),
                static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
  return text;
}

// This table and the two below are parallel: one index picks payee, category and note, so they
// must keep the same length and order. The last entry is the income.
constexpr const char* kPayees[] = {"Trader Joe's",  "Whole Foods Market", "Shell",
                                   "Netflix",       "City Utilities",     "Corner Café",
                                   "Amazon",        "Landlord LLC",       "Pharmacy Plus",
                                   "Metro Transit", "Bookshop & Co.",     "Employer Inc."};
constexpr const char* kCategories[] = {"groceries", "groceries", "gas",       "subscriptions",
                                       "utilities", "dining",    "shopping",  "rent",
                                       "health",    "transport", "education", "salary"};
constexpr const char* kNotes[] = {"weekly shop",
                                  "",
                                  "split with Sam",
                                  "",
                                  "auto-renewal",
                                  "",
                                  "birthday dinner \"surprise\"",
                                  "",
                                  "",
                                  "monthly pass",
                                  "",
                                  ""};

} // namespace

std::string generateHouseholdText(std::size_t count) {
  // The count is part of the seed, so households of different sizes differ from their first id on,
  // rather than one being the start of the other.
  Stream stream(0x5EEDF00Dull + count);
  json::Document document = DEFAULT_DB();
  auto& allocator = document.GetAllocator();
  std::string accountIds[4];
  const char* accountNames[] = {"Everyday Checking", "Savings", "Rewards Card", "Brokerage"};
  const char* accountKinds[] = {"bank", "savings", "card", "brokerage"};
  json::Value& accounts = document["accounts"];
  for (int i = 0; i < 4; ++i) {
    accountIds[i] = uuidFrom(stream);
    json::Value account(rapidjson::kObjectType);
    json::setMember(account, "id", accountIds[i], allocator);
    json::setMember(account, "name", accountNames[i], allocator);
    json::setMember(account, "kind", accountKinds[i], allocator);
    // The card starts in debt; the others open with 1200, 2400 and 4800.
    json::setMember(account, "openingBalance", i == 2 ? -350.25 : 1200.0 * (i + 1), allocator);
    json::setMember(account, "currency", "USD", allocator);
    json::setMemberBool(account, "active", true, allocator);
    json::setMember(account, "createdAt", "2016-01-01T09:00:00.000Z", allocator);
    accounts.PushBack(account, allocator);
  }
  json::Value& transactions = document["transactions"];
  // Reserved up front so the array doesn't have to grow and move while it is filled.
  transactions.Reserve(static_cast<json::SizeType>(count), allocator);
  const std::int64_t firstDay = daysFromCivil({2016, 1, 1});
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t kind = stream.below(std::size(kPayees));
    const bool income = kind == std::size(kPayees) - 1;
    // Spreads the entries evenly and in date order over 3650 days. Of 100,000, entry 50,000 falls
    // on day 1825, which is 2020-12-30, and the last on day 3649, which is 2025-12-28.
    const std::int64_t day = firstDay + static_cast<std::int64_t>(i * 3650 / (count ? count : 1));
    const std::string date = formatDate(civilFromDays(day));
    json::Value entry(rapidjson::kObjectType);
    json::setMember(entry, "id", uuidFrom(stream), allocator);
    json::setMember(entry, "type", income ? "income" : "payment", allocator);
    json::setMember(entry, "method", stream.below(4) == 0 ? "cash" : "card", allocator);
    json::setMember(entry, "date", date, allocator);
    // Whole cents, divided by 100 below: income runs from 2500.00 to 2999.99, payments from 1.00
    // to 250.99. Either branch makes exactly one draw.
    const double cents = income ? 250000 + static_cast<double>(stream.below(50000))
                                : 100 + static_cast<double>(stream.below(25000));
    json::setMember(entry, "amount", cents / 100, allocator);
    json::setMember(entry, "currency", "USD", allocator);
    json::setMember(entry, "category", kCategories[kind], allocator);
    json::setMember(entry, "payee", kPayees[kind], allocator);
    // Tests the first character, so an empty text leaves the member out.
    if (*kNotes[kind]) json::setMember(entry, "note", kNotes[kind], allocator);
    // Draws among the first three accounts only, so the brokerage gets no transactions.
    json::setMember(entry, "accountId", accountIds[stream.below(3)], allocator);
    // About one entry in five has a tag; the draw that picks it is made only then.
    if (stream.below(5) == 0) {
      json::Value tags(rapidjson::kArrayType);
      tags.PushBack(json::makeString(stream.below(2) ? "family" : "work", allocator), allocator);
      json::setMember(entry, "tags", std::move(tags), allocator);
    }
    // Minutes run from 10 to 59, so they have two digits without padding.
    const std::string stamp = date + "T12:" + std::to_string(10 + stream.below(50)) + ":05.123Z";
    json::setMember(entry, "createdAt", stamp, allocator);
    // About a third of the entries carry this member, equal to createdAt, so readers meet entries
    // with and without it.
    if (stream.below(3) == 0) json::setMember(entry, "updatedAt", stamp, allocator);
    transactions.PushBack(entry, allocator);
  }
  return json::stringify(document);
}

} // namespace quorrel::bench
