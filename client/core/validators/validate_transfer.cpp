// Validation of transfers: money moved between two accounts, possibly across currencies.
#include "client/core/currencies.h"
#include "client/core/dates.h"
#include "client/core/draft_values.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/validators/text_limits.h"
#include "client/core/validators/validator_support.h"
#include "client/core/validators/validators.h"

#include <cmath>

namespace quorrel {
namespace {

using namespace validation;

// Checks a transfer draft in one pass and then builds its record. Each check ends the call through
// fail(), which throws, so the first fault met is the one reported and no partial record is
// returned. The account look-ups come after the ids are known to be present and different, and the
// currency stored on an account outranks the draft's. Comparing the two resulting currencies
// decides whether a received amount and a rate are read at all. The small helpers accept a null
// account, because an unknown account list leaves both look-ups empty.
bool isAsset(const json::Value* account) {
  return account != nullptr && json::stringMember(*account, "kind") == "asset";
}

// Empty for a missing account as well as for one without a currency, so the caller can fall back
// in the same way for both.
std::string accountCurrency(const json::Value* account) {
  return account == nullptr ? std::string() : std::string(json::stringMember(*account, "currency"));
}

// The draft's code, upper-cased, when known; else empty.
std::string knownUpperCurrency(const json::Value& draft, std::string_view key) {
  std::string code = jsUpperCase(draftText(draft, key));
  return isKnownCurrency(code) ? code : std::string();
}

} // namespace

json::Value validateTransfer(const json::Value& draft, const json::Value& settings,
                             const json::Value& accounts, json::Allocator& allocator) {
  const Household household = readHousehold(settings);

  const std::string fromId = draftText(draft, "fromAccountId");
  const std::string toId = draftText(draft, "toAccountId");
  // With both ids missing the message lands on the source field, since that one is tested first.
  if (fromId.empty() || toId.empty())
    fail("Pick the account to move money from and the one to move it to.",
         fromId.empty() ? "fromAccountId" : "toAccountId");
  if (fromId == toId) fail("The two accounts must be different.", "toAccountId");

  const std::string date = draftText(draft, "date");
  if (!isValidDate(date)) fail(kDateRequired, "date");

  const double amount = draftNumber(draft, "amount");
  // Written as a negated comparison so that NaN is refused too; `amount <= 0` would let it
  // through, and so would the ceiling check that follows.
  if (!(amount > 0)) fail("The transfer amount must be a positive number.", "amount");
  checkCeiling(amount, "amount");

  const Accounts list(accounts);
  list.requireExisting(fromId, "fromAccountId");
  list.requireExisting(toId, "toAccountId");
  // These stay null when the account list is not known, because requireExisting then lets the ids
  // pass.
  const json::Value* from = list.find(fromId);
  const json::Value* to = list.find(toId);
  constexpr std::string_view kAssetRefused =
      "A manual asset holds a value, not a balance — it can’t send or receive transfers.";
  if (isAsset(from)) fail(kAssetRefused, "fromAccountId");
  if (isAsset(to)) fail(kAssetRefused, "toAccountId");

  // The source account's own currency comes first, then a known code from the draft, then the
  // household's home currency.
  std::string currency = accountCurrency(from);
  if (currency.empty()) currency = draftCurrency(draft, "currency", household.home);
  std::string toCurrency = accountCurrency(to);
  if (toCurrency.empty()) toCurrency = knownUpperCurrency(draft, "toCurrency");
  // As a last resort the destination shares the source's currency: from a USD account to one
  // without a currency, with no `toCurrency` in the draft, this is a plain USD transfer.
  if (toCurrency.empty()) toCurrency = currency;
  const bool crossCurrency = toCurrency != currency;

  // Both stay 0 and unrecorded for a same-currency transfer, and whatever the draft holds for them
  // is ignored.
  double toAmount = 0;
  double rate = 0;
  if (crossCurrency) {
    toAmount = draftNumber(draft, "toAmount");
    if (!(toAmount > 0)) fail("Enter the amount received on the destination side.", "toAmount");
    checkCeiling(toAmount, "toAmount");
    rate = draftNumber(draft, "rate");
    if (!(rate > 0)) fail("Enter the exchange rate observed on this transfer.", "rate");
  }

  // A fee is for reporting only; one of zero or less is simply not recorded.
  requireFormValue(draft, "fee", "Enter the fee as a number.");
  const double fee = draftNumber(draft, "fee");
  // An infinite or NaN fee also counts as none, so the ceiling check sees only finite, positive
  // fees.
  const bool hasFee = std::isfinite(fee) && fee > 0;
  if (hasFee) checkCeiling(fee, "fee");
  std::string feeCurrency = knownUpperCurrency(draft, "feeCurrency");
  if (feeCurrency.empty()) feeCurrency = toCurrency;

  const std::string note = freeText(draft, "note", "note", kNoteLength);
  requireFormValue(draft, "importKey", "Enter the import key as text.");

  RecordBuilder record(allocator);
  record.text("date", date)
      .text("fromAccountId", fromId)
      .text("toAccountId", toId)
      .number("amount", amount)
      .text("currency", currency);
  // Left out when the currencies match, so a record without `toCurrency` is a same-currency
  // transfer.
  if (crossCurrency)
    record.text("toCurrency", toCurrency).number("toAmount", toAmount).number("rate", rate);
  if (hasFee) record.number("fee", fee).text("feeCurrency", feeCurrency);
  record.optionalText("note", note).optionalText("importKey", draftText(draft, "importKey"));
  return record.take();
}

} // namespace quorrel
