// Validation of holdings (securities and bonds in brokerage accounts) and of recorded prices.
#include "client/core/dates.h"
#include "client/core/document.h"
#include "client/core/draft_values.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/validators/text_limits.h"
#include "client/core/validators/validator_support.h"
#include "client/core/validators/validators.h"

#include <algorithm>
#include <array>
#include <map>

namespace quorrel {
namespace {

using namespace validation;

// Checks holdings in brokerage accounts and recorded prices, and builds their JSON records.
// validateHolding checks and writes the fields shared by both kinds, then hands the same record to
// addSecurity or addBond for the rest. Required fields stop the work through fail(), while some
// secondary data, such as a mark price or a bad point in the share history, is quietly dropped.
// Holdings and prices read their ticker through the same function, so both store it in the same
// upper-cased form.
constexpr std::array<std::string_view, 4> kAssetTypes = {"stock", "etf", "crypto", "other"};
constexpr std::array<std::string_view, 4> kGrantTypes = {"rsu", "iso", "nso", "private"};
constexpr std::array<std::string_view, 4> kVestingCadences = {"monthly", "quarterly", "semiannual",
                                                              "yearly"};
// Counted in points after duplicates of a date have been merged, not in entries of the draft.
constexpr std::size_t kShareHistoryLimit = 600;

// The array size is deduced, so one function serves lists of different lengths. The match is
// exact, including case.
template <std::size_t N>
bool isOneOf(std::string_view text, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), text) != names.end();
}

// Both ends are allowed, and NaN fails both comparisons. It returns a result instead of calling
// fail() because some callers refuse a bad number and others just drop it.
bool isAmount(double number) {
  return number >= 0 && number <= kAmountCeiling;
}

// An id is required in every case, but whether it names an active brokerage account can be judged
// only when the account list is known.
void checkBrokerageAccount(const std::string& accountId, const Accounts& accounts) {
  if (accountId.empty()) fail("Pick a brokerage account.", "accountId");
  if (!accounts.known()) return;
  const json::Value* account = accounts.find(accountId);
  if (account == nullptr || !Accounts::isActive(*account))
    fail("That brokerage account does not exist.", "accountId");
  if (json::stringMember(*account, "kind") != "brokerage")
    fail("Holdings can only attach to a brokerage account.", "accountId");
}

// Unlike the share history, grant terms are all or nothing: one bad term refuses the whole
// holding. Errors name the inner field, such as vestMonths, except when the grant is not an
// object.
json::Value readGrant(const json::Value& grant, json::Allocator& allocator) {
  if (!grant.IsObject()) fail("Grant terms are invalid.", "grant");
  const std::string type = draftText(grant, "grantType");
  if (!isOneOf(type, kGrantTypes))
    fail("Pick a grant type (RSU, ISO, NSO, or private).", "grantType");
  const std::string grantDate = draftText(grant, "grantDate");
  if (!isValidDate(grantDate)) fail("A valid grant date (YYYY-MM-DD) is required.", "grantDate");
  const double vestMonths = draftNumber(grant, "vestMonths");
  // The upper limit is 600 months, so 48 passes while 0, 12.5 and 601 are refused.
  if (!isWholeNumber(vestMonths) || vestMonths < 1 || vestMonths > 600)
    fail("Vesting length must be a whole number of months.", "vestMonths");
  const std::string cadence = draftText(grant, "frequency");
  if (!isOneOf(cadence, kVestingCadences)) fail("Pick a vesting cadence.", "frequency");
  double cliffMonths = 0;
  if (draftGiven(grant, "cliffMonths")) {
    cliffMonths = draftNumber(grant, "cliffMonths");
    // Needs vestMonths to be checked first, as it is the upper bound. With 48 months of vesting a
    // cliff of 12 or 48 passes and one of 60 is refused.
    if (!isWholeNumber(cliffMonths) || cliffMonths < 0 || cliffMonths > vestMonths)
      fail("Cliff must be a whole number of months within the vesting period.", "cliffMonths");
  }
  double exercisedUnits = 0;
  if (draftGiven(grant, "exercisedUnits")) {
    exercisedUnits = draftNumber(grant, "exercisedUnits");
    if (!isAmount(exercisedUnits))
      fail("Exercised units must be zero or a positive number.", "exercisedUnits");
  }

  RecordBuilder record(allocator);
  record.text("grantType", type)
      .text("grantDate", grantDate)
      .number("vestMonths", vestMonths)
      .text("frequency", cadence);
  // Zero is left out, so a grant with an explicit cliff of 0 gives the same record as one without
  // a cliff. Exercised units work the same way.
  if (cliffMonths > 0) record.number("cliffMonths", cliffMonths);
  if (exercisedUnits > 0) record.number("exercisedUnits", exercisedUnits);
  if (json::isTrue(grant, "countVestedInNetWorth")) record.flag("countVestedInNetWorth", true);
  return record.take();
}

// Valid points only, one per date (the later one wins), in date order, the latest 600.
json::Value readShareHistory(const json::Value& draft, json::Allocator& allocator) {
  json::Value history(rapidjson::kArrayType);
  const json::Value* points = json::arrayMember(draft, "shareHistory");
  if (points == nullptr) return history;
  std::map<std::string, double> byDate;
  for (const json::Value& point : points->GetArray()) {
    // Bad points are skipped, not reported, so one of them does not block saving the holding.
    if (!point.IsObject()) continue;
    std::string date = draftText(point, "date");
    const double shares = draftNumber(point, "shares");
    // The draftGiven test keeps a point without shares from being taken as a number. An explicit 0
    // is kept, for a date on which nothing was held.
    if (isValidDate(date) && draftGiven(point, "shares") && isAmount(shares))
      byDate[std::move(date)] = shares;
  }
  auto first = byDate.begin();
  // The size test must come first, because the unsigned subtraction would wrap for a shorter
  // history. With 650 dates the iterator moves 50 ahead and the oldest 50 are left out.
  if (byDate.size() > kShareHistoryLimit)
    std::advance(first, static_cast<std::ptrdiff_t>(byDate.size() - kShareHistoryLimit));
  for (auto it = first; it != byDate.end(); ++it) {
    RecordBuilder entry(allocator);
    entry.text("date", it->first).number("shares", it->second);
    history.PushBack(entry.take(), allocator);
  }
  return history;
}

// Upper-cased; a missing one is refused, as is one that is not a text.
std::string readTicker(const json::Value& draft) {
  // This does not rule out a ticker that is empty after freeText, so both callers test the result
  // for that.
  requireFormValue(draft, "ticker", "A ticker symbol is required.");
  return jsUpperCase(freeText(draft, "ticker", "ticker", kNameLength));
}

// Adds the security fields to the record that validateHolding has begun. Nested values use that
// record's allocator, so they share its memory.
void addSecurity(const json::Value& draft, RecordBuilder& record) {
  const std::string ticker = readTicker(draft);
  if (ticker.empty()) fail("A ticker symbol is required.", "ticker");
  std::string assetType = draftText(draft, "assetType");
  // An unknown or missing asset type is not an error; the holding is stored as a stock.
  if (!isOneOf(assetType, kAssetTypes)) assetType = "stock";
  const double shares = draftNumber(draft, "shares");
  if (!(shares > 0)) fail("Shares must be a positive number.", "shares");
  checkCeiling(shares, "shares", "That number looks too large — double-check it.");

  // Read before the fields below are written, and kept optional so that a holding without a grant
  // gets no grant field.
  std::optional<json::Value> grant;
  if (draftGiven(draft, "grant"))
    grant = readGrant(*json::member(draft, "grant"), record.allocator());

  record.text("ticker", ticker).text("assetType", assetType).number("shares", shares);
  // A mark price without a valid date, or out of range, is dropped along with its date.
  const std::string markDate = draftText(draft, "markDate");
  const double markPrice = draftNumber(draft, "markPrice");
  if (draftGiven(draft, "markPrice") && isAmount(markPrice) && isValidDate(markDate))
    record.number("markPrice", markPrice).text("markDate", markDate);
  json::Value history = readShareHistory(draft, record.allocator());
  // An empty history, whether missing or with no valid point, leaves no field in the record.
  if (!history.Empty()) record.value("shareHistory", std::move(history));
  // RapidJSON values cannot be copied by plain assignment, so the grant is moved into the record.
  if (grant) record.value("grant", std::move(*grant));
}

// Adds the bond fields to the record that validateHolding has begun, after all of them have been
// checked.
void addBond(const json::Value& draft, RecordBuilder& record) {
  const double faceValue = draftNumber(draft, "faceValue");
  if (!(faceValue > 0)) fail("Face value must be a positive number.", "faceValue");
  checkCeiling(faceValue, "faceValue");
  const double couponRate = draftNumber(draft, "couponRate");
  // The rate is a fraction, so 4.5 typed for 4.5% is refused. Both 0 and 1 are allowed, and the
  // negated test also refuses NaN.
  if (!(couponRate >= 0 && couponRate <= 1))
    fail("Coupon rate must be a decimal between 0 and 1 (e.g. 0.045 for 4.5%).", "couponRate");
  const std::string maturityDate = draftText(draft, "maturityDate");
  if (draftGiven(draft, "maturityDate") && !isValidDate(maturityDate))
    fail("A valid maturity date (YYYY-MM-DD) is required.", "maturityDate");
  // Remembering whether a value was given keeps two cases apart: a bond worth 0 stores 0, while a
  // bond with no current value stores no field.
  const bool hasCurrentValue = draftGiven(draft, "currentValue");
  const double currentValue = draftNumber(draft, "currentValue");
  if (hasCurrentValue && !isAmount(currentValue))
    fail("Current value must be zero or a positive number.", "currentValue");

  record.number("faceValue", faceValue).number("couponRate", couponRate);
  record.optionalText("maturityDate", maturityDate);
  if (hasCurrentValue) record.number("currentValue", currentValue);
}

} // namespace

json::Value validateHolding(const json::Value& draft, const json::Value& settings,
                            const json::Value& accounts, json::Allocator& allocator) {
  const Household household = readHousehold(settings);

  const std::string kind = draftText(draft, "kind");
  // The branch near the end treats anything but a security as a bond, which is right only because
  // other kinds are refused here.
  if (kind != "security" && kind != "bond") fail("Holding kind must be security or bond.", "kind");
  const std::string accountId = draftText(draft, "accountId");
  checkBrokerageAccount(accountId, Accounts(accounts));
  requireFormValue(draft, "name", kNameRequired);
  const std::string name = freeText(draft, "name", "name", kNameLength);
  if (name.empty()) fail(kNameRequired, "name");
  const double costBasis = draftNumber(draft, "costBasis");
  // Zero is allowed, for holdings that cost nothing.
  if (!(costBasis >= 0)) fail("Cost basis must be zero or a positive number.", "costBasis");
  checkCeiling(costBasis, "costBasis");
  const std::string note = freeText(draft, "note", "note", kNoteLength);

  const json::Value* active = json::member(draft, "active");
  // The shared fields go in before the kind-specific checks run. If one of those fails, take() is
  // not reached and the partly filled record is not returned.
  RecordBuilder record(allocator);
  record.text("kind", kind)
      .text("accountId", accountId)
      .text("name", name)
      .number("costBasis", costBasis)
      .text("currency", draftCurrency(draft, "currency", household.home))
      .flag("active", active == nullptr || !active->IsFalse())
      .optionalText("note", note);
  if (kind == "security")
    addSecurity(draft, record);
  else
    addBond(draft, record);
  return record.take();
}

// Takes no settings, so the price record names no currency.
json::Value validatePrice(const json::Value& draft, json::Allocator& allocator) {
  const std::string ticker = readTicker(draft);
  if (ticker.empty()) fail("A ticker symbol is required.", "ticker");
  const std::string date = draftText(draft, "date");
  if (!isValidDate(date)) fail(kDateRequired, "date");
  // A missing price is refused rather than read as 0.
  const double price = draftNumber(draft, "price");
  // A price of 0 passes when the draft really gives it.
  if (!draftGiven(draft, "price") || !(price >= 0))
    fail("Price must be zero or a positive number.", "price");
  checkCeiling(price, "price", "That price looks too large — double-check it.");

  RecordBuilder record(allocator);
  record.text("ticker", ticker).text("date", date).number("price", price);
  return record.take();
}

} // namespace quorrel
