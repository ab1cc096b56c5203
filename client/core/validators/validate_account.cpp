// Validation of accounts of every kind, with the details that belong to each kind.
#include "client/core/currencies.h"
#include "client/core/dates.h"
#include "client/core/document.h"
#include "client/core/draft_values.h"
#include "client/core/json_access.h"
#include "client/core/validators/text_limits.h"
#include "client/core/validators/validator_support.h"
#include "client/core/validators/validators.h"

#include <algorithm>
#include <array>
#include <optional>

namespace quorrel {
namespace {

using namespace validation;

// Turns an account draft into a clean record, calling fail with a message and the draft field when
// a rule is broken. The common fields are read first, then the readers for the account's kind fill
// a KindDetails, and finally a RecordBuilder writes both. Details that a draft carries for another
// kind are never read, so they do not reach the record.
constexpr std::array<std::string_view, 8> kKinds = {"bank", "savings", "brokerage", "card",
                                                    "loan", "cash",    "other",     "asset"};
constexpr std::array<std::string_view, 4> kAssetClasses = {"property", "vehicle", "valuable",
                                                           "other"};

// The match is exact and case-sensitive: "Bank" is not "bank".
template <std::size_t N>
bool isOneOf(std::string_view text, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), text) != names.end();
}

// A given number, or nullopt when the draft leaves it out.
std::optional<double> givenNumber(const json::Value& draft, std::string_view key) {
  if (!draftGiven(draft, key)) return std::nullopt;
  return draftNumber(draft, key);
}

// The details only some kinds carry, in stored order.
struct KindDetails {
  // An unset number is left out of the record, which keeps "not given" apart from a given zero.
  std::optional<double> investmentValue;
  std::string assetClass;
  std::optional<double> growthRate;
  bool excludeFromProjection = false;
  std::optional<double> apr;
  std::optional<double> creditLimit;
  std::optional<double> statementDay;
  std::optional<double> termMonths;
  std::string originatedOn;
  std::optional<double> minimumPayment;
  std::string linkedAssetId;
};

void readBrokerage(const json::Value& draft, KindDetails& details) {
  if (auto value = givenNumber(draft, "investmentValue")) {
    // Written as a negation so that NaN is refused too: each ordered comparison with NaN is false,
    // and `*value < 0` would let it through. The other range checks of this form work the same
    // way.
    if (!(*value >= 0))
      fail("Investments value must be zero or a positive number.", "investmentValue");
    checkCeiling(*value, "investmentValue");
    details.investmentValue = value;
  }
}

void readAsset(const json::Value& draft, KindDetails& details) {
  const std::string assetClass = draftText(draft, "assetClass");
  // An unknown class is not an error; it leaves assetClass empty.
  if (isOneOf(assetClass, kAssetClasses)) details.assetClass = assetClass;
  if (auto rate = givenNumber(draft, "growthRate")) {
    // The rate is a fraction of the value: 0.05 is 5 percent a year, and -1 is the loss of all of
    // it.
    if (!(*rate >= -1 && *rate <= 1))
      fail("The yearly change must be between −100 and 100 percent.", "growthRate");
    // A rate of 0 is accepted but not kept, so the record looks the same as when none was given.
    if (*rate != 0) details.growthRate = rate;
  }
  details.excludeFromProjection = json::isTrue(draft, "excludeFromProjection");
}

void readApr(const json::Value& draft, KindDetails& details) {
  if (auto apr = givenNumber(draft, "apr")) {
    // Also a fraction, so 0.199 means 19.9 percent. Someone who types 19.9 as the raw number is
    // refused here. An APR of 0 passes but is not kept.
    if (!(*apr >= 0 && *apr <= 2)) fail("The APR must be between 0 and 200 percent.", "apr");
    if (*apr > 0) details.apr = apr;
  }
}

void readCard(const json::Value& draft, KindDetails& details) {
  if (auto limit = givenNumber(draft, "creditLimit")) {
    // Zero is refused here, unlike for investmentValue; a card without a limit leaves the field
    // out.
    if (!(*limit > 0)) fail("The credit limit must be a positive amount.", "creditLimit");
    checkCeiling(*limit, "creditLimit");
    details.creditLimit = limit;
  }
  if (auto day = givenNumber(draft, "statementDay")) {
    // A fraction such as 15.5 is refused, while 31 is accepted although some months are shorter.
    if (!isWholeNumber(*day) || *day < 1 || *day > 31)
      fail("The statement day must be between 1 and 31.", "statementDay");
    details.statementDay = day;
  }
}

void readLoan(const json::Value& draft, const Accounts& accounts, KindDetails& details) {
  if (auto term = givenNumber(draft, "termMonths")) {
    // A 30-year loan is 360 months; the upper bound of 1200 is 100 years.
    if (!isWholeNumber(*term) || *term < 1 || *term > 1200)
      fail("The term must be a whole number of months (1–1200).", "termMonths");
    details.termMonths = term;
  }
  if (draftGiven(draft, "originatedOn")) {
    const std::string started = draftText(draft, "originatedOn");
    // Must come before the comparison below, which compares the dates as texts and means something
    // only for well-formed ones.
    if (!isValidDate(started)) fail(kDateRequired, "originatedOn");
    // Tomorrow is still accepted, so a start date typed near midnight is not refused.
    if (started > addDays(localToday(), 1))
      fail("The loan start date can’t be in the future.", "originatedOn");
    details.originatedOn = started;
  }
  if (auto payment = givenNumber(draft, "minimumPayment")) {
    if (!(*payment > 0)) fail("The monthly payment must be a positive amount.", "minimumPayment");
    checkCeiling(*payment, "minimumPayment");
    details.minimumPayment = payment;
  }
  requireFormValue(draft, "linkedAssetId", "A loan can only back one of your asset accounts.");
  const std::string assetId = draftText(draft, "linkedAssetId");
  // An empty id means the loan backs no asset. When the accounts are not known, the id is kept
  // without being looked up.
  if (!assetId.empty() && accounts.known()) {
    // A missing account, an inactive one and one of another kind all get the same message.
    const json::Value* asset = accounts.find(assetId);
    if (asset == nullptr || !Accounts::isActive(*asset) ||
        json::stringMember(*asset, "kind") != "asset")
      fail("A loan can only back one of your asset accounts.", "linkedAssetId");
  }
  details.linkedAssetId = assetId;
}

// Writes the key only when there is a number, so an absent detail leaves no trace in the record.
void addOptionalNumber(RecordBuilder& record, std::string_view key, std::optional<double> number) {
  if (number) record.number(key, *number);
}

} // namespace

// `accounts` is consulted only for a loan's linked asset. The record is built with `allocator`,
// which must therefore outlive the returned value.
json::Value validateAccount(const json::Value& draft, const json::Value& settings,
                            const json::Value& accounts, json::Allocator& allocator) {
  const Household household = readHousehold(settings);

  const std::string kind = draftText(draft, "kind");
  if (!isOneOf(kind, kKinds)) fail("Choose an account kind.", "kind");
  const bool cash = kind == "cash";

  const std::string currency = draftCurrency(draft, "currency", household.home);
  // A household tracks its home currency and at most one foreign one. With EUR at home and USD as
  // foreign, a GBP account is refused; with no foreign currency set, it passes this check. Cash is
  // exempt.
  if (!cash && currency != household.home && !household.foreign.empty() &&
      currency != household.foreign)
    fail("You already track " + household.home + " and " + household.foreign + ". To use " +
             currency + ", change your foreign currency in Settings first.",
         "currency");

  // A cash account is named after its currency, and a name in its draft is ignored.
  std::string name = cashAccountName(currency);
  if (!cash) {
    requireFormValue(draft, "name", kNameRequired);
    name = freeText(draft, "name", "name", kNameLength);
    if (name.empty()) fail(kNameRequired, "name");
  }
  const std::string note = freeText(draft, "note", "note", kNoteLength);
  const std::string institution =
      cash ? std::string() : freeText(draft, "institutionName", "institution name", kNameLength);

  if (!draftGiven(draft, "openingBalance"))
    fail("Enter a starting balance (0 is fine).", "openingBalance");
  double openingBalance = draftNumber(draft, "openingBalance");
  // What is owed is entered as a positive amount too, so a negative number is refused for every
  // kind.
  if (!(openingBalance >= 0))
    fail("The opening balance must be zero or a positive number.", "openingBalance");
  // Checked before the sign is turned, while the amount is still positive. A card with 250 owed
  // then becomes -250, and 0 stays 0 instead of turning into negative zero.
  checkCeiling(openingBalance, "openingBalance");
  // Cards and loans store what is owed as a negative balance.
  if ((kind == "card" || kind == "loan") && openingBalance > 0) openingBalance = -openingBalance;

  KindDetails details;
  if (kind == "brokerage") readBrokerage(draft, details);
  if (kind == "asset") readAsset(draft, details);
  // Cards and loans share the APR. It is read before their other details, so a wrong APR is
  // reported ahead of a wrong limit or term.
  if (kind == "card" || kind == "loan") readApr(draft, details);
  if (kind == "card") readCard(draft, details);
  if (kind == "loan") readLoan(draft, Accounts(accounts), details);

  // Only a literal false makes the account inactive; a missing member, null or a text counts as
  // active.
  const json::Value* active = json::member(draft, "active");
  RecordBuilder record(allocator);
  record.text("name", name)
      .text("kind", kind)
      .number("openingBalance", openingBalance)
      .text("currency", currency)
      .flag("active", active == nullptr || !active->IsFalse())
      .optionalText("note", note)
      .optionalText("institutionName", institution);
  addOptionalNumber(record, "investmentValue", details.investmentValue);
  record.optionalText("assetClass", details.assetClass);
  addOptionalNumber(record, "growthRate", details.growthRate);
  // Written only when true, so a reader has to take a missing flag as false.
  if (details.excludeFromProjection) record.flag("excludeFromProjection", true);
  addOptionalNumber(record, "apr", details.apr);
  addOptionalNumber(record, "creditLimit", details.creditLimit);
  addOptionalNumber(record, "statementDay", details.statementDay);
  addOptionalNumber(record, "termMonths", details.termMonths);
  record.optionalText("originatedOn", details.originatedOn);
  addOptionalNumber(record, "minimumPayment", details.minimumPayment);
  record.optionalText("linkedAssetId", details.linkedAssetId);
  return record.take();
}

} // namespace quorrel
