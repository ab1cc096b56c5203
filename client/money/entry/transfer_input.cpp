// The transfer form's accounts, draft and checks.
#include "client/money/entry/transfer_input.h"

#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/validators/validators.h"
#include "client/home/display/typed_amounts.h"
#include "client/money/entry/entry_household.h"

namespace quorrel::entry {
namespace {

// A blank field gives 0 and unreadable text gives nothing, so submitTransfer can word an error for
// what was typed badly and leave blanks to the checks that follow.
std::optional<double> typedAmount(std::string_view text, const EntryHousehold& household) {
  const display::TypedNumber read = display::readTypedNumber(text, household.locale);
  if (read.empty()) return 0.0;
  if (!read.readable()) return std::nullopt;
  return read.value;
}

// A side with no account picked, or an unknown one, counts as home currency. An untouched form is
// therefore not cross-currency and does not ask for a received amount.
std::string sideCurrency(const json::Value* account, const EntryHousehold& household) {
  return account ? currencyOf(*account, household) : household.home;
}

} // namespace

// The pointers lead into `household.accounts`, so they hold only while that list is neither
// changed nor destroyed.
std::vector<const json::Value*> transferAccounts(const EntryHousehold& household) {
  std::vector<const json::Value*> accounts;
  // RapidJSON requires an array for `GetArray`, so anything else gives an empty list here.
  if (!household.accounts.IsArray()) return accounts;
  for (const json::Value& account : household.accounts.GetArray())
    if (isActiveAccount(account) && json::stringMember(account, "kind") != "asset")
      accounts.push_back(&account);
  return accounts;
}

PayingDown payingDown(const EntryHousehold& household, std::string_view destinationId) {
  // An unknown id, another kind of account and an inactive loan all give an empty result, which
  // tests as false.
  const json::Value* account = household.account(destinationId);
  if (account && json::stringMember(*account, "kind") == "loan" && isActiveAccount(*account))
    return PayingDown{account};
  return {};
}

TransferInput newTransferInput(const EntryHousehold& household, std::string date,
                               std::string_view destinationId) {
  TransferInput input;
  input.date = std::move(date);
  // The same conditions as in transferAccounts, so the preset destination is one that list offers.
  // An inactive account or an asset falls back to the cash account. The source is left for the
  // person to pick.
  if (const json::Value* account = household.account(destinationId);
      account && isActiveAccount(*account) && json::stringMember(*account, "kind") != "asset")
    input.toAccountId = std::string(destinationId);
  else if (const json::Value* cash = household.homeCashAccount())
    input.toAccountId = std::string(json::stringMember(*cash, "id"));
  // Looks at the destination just settled, not at the id passed in, so `toAccountId` must be set
  // first. A missing or zero payment leaves the amount blank.
  if (const PayingDown loan = payingDown(household, input.toAccountId))
    if (const auto payment = json::numberMember(*loan.loan, "minimumPayment");
        payment && *payment > 0)
      input.amount =
          display::typedAmountText(*payment, currencyOf(*loan.loan, household), household.locale);
  return input;
}

// Safe to call while the person is typing: blank or unreadable amounts count as 0 and simply give
// no rate.
TransferRate transferRate(const TransferInput& input, const EntryHousehold& household) {
  TransferRate rate;
  rate.sourceCurrency = sideCurrency(household.account(input.fromAccountId), household);
  rate.destinationCurrency = sideCurrency(household.account(input.toAccountId), household);
  rate.crossCurrency = rate.sourceCurrency != rate.destinationCurrency;
  const double sent = typedAmount(input.amount, household).value_or(0);
  const double received = typedAmount(input.toAmount, household).value_or(0);
  // 110 sent for 100 received gives 1.1. The test also rules out division by zero. Received text
  // is read even when the currencies match, so a rate alone does not mean the transfer is
  // cross-currency; `crossCurrency` tells that.
  if (sent > 0 && received > 0) rate.rate = sent / received;
  return rate;
}

// Like submitTransaction, completes the draft despite earlier failures so that the validator can
// add its own, and leaves it to the caller to look at `ok()`.
TransferSubmission submitTransfer(const TransferInput& input, const EntryHousehold& household) {
  TransferSubmission submission;
  FormErrors& errors = submission.errors;
  json::Document& draft = submission.draft;
  auto& allocator = draft.GetAllocator();
  const TransferRate sides = transferRate(input, household);

  const std::optional<double> amount = typedAmount(input.amount, household);
  if (!amount) errors.add("amount", "The transfer amount must be a positive number.");
  // With matching currencies the field is not read at all, so text left in it from an earlier
  // choice of account neither raises an error nor reaches the draft.
  const std::optional<double> received =
      sides.crossCurrency ? typedAmount(input.toAmount, household) : 0.0;
  if (!received) errors.add("toAmount", "Enter the amount received on the destination side.");
  const std::optional<double> fee = typedAmount(input.fee, household);
  if (!fee) errors.add("fee", "Enter the fee as a number.");

  json::setMember(draft, "date", input.date, allocator);
  json::setMember(draft, "fromAccountId", input.fromAccountId, allocator);
  json::setMember(draft, "toAccountId", input.toAccountId, allocator);
  json::setMember(draft, "amount", amount.value_or(0), allocator);
  json::setMember(draft, "currency", sides.sourceCurrency, allocator);
  json::setMember(draft, "note", jsTrim(input.note), allocator);
  // A value above 0 also proves the optional is filled, so it can be dereferenced below. Without
  // one, all three members are left out together.
  if (sides.crossCurrency && received.value_or(0) > 0) {
    json::setMember(draft, "toAmount", *received, allocator);
    json::setMember(draft, "toCurrency", sides.destinationCurrency, allocator);
    // Worked out from the same numbers stored beside it, so the three always agree: 90 sent and
    // 100 received give 0.9.
    json::setMember(draft, "rate", amount.value_or(0) / *received, allocator);
  }
  // A blank fee reads as 0, so neither the fee nor its currency is written.
  if (fee.value_or(0) > 0) {
    json::setMember(draft, "fee", *fee, allocator);
    // The chosen side matters only across currencies; when they match, both sides name the same
    // one.
    json::setMember(draft, "feeCurrency",
                    input.feeSide == FeeSide::Source || !sides.crossCurrency
                        ? sides.sourceCurrency
                        : sides.destinationCurrency,
                    allocator);
  }

  // One refusal at most comes from here, since the validator stops by throwing. What it allocates
  // in `scratch` is gone after the block and must not end up in the draft.
  try {
    json::Allocator scratch;
    validateTransfer(draft, household.settings, household.accounts, scratch);
  } catch (const ValidationError& refusal) {
    // The rate is the form's own arithmetic: a missing one means a missing received amount.
    errors.add(refusal.field() == "rate" ? std::string("toAmount") : refusal.field(),
               refusal.what());
  }
  // Runs after the last `add`, because it judges the complete set of failures.
  errors.closeWithGeneral();
  return submission;
}

} // namespace quorrel::entry
