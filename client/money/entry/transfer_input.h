// The transfer form: money moved between two of the household's accounts, across currencies
// with the amount received, and a fee kept for reporting.
#pragma once

#include "client/core/json.h"
#include "client/money/entry/form_errors.h"

#include <optional>
#include <string>
#include <vector>

namespace quorrel::entry {

struct EntryHousehold;

enum class FeeSide { Destination, Source };

struct TransferInput {
  std::string fromAccountId;
  std::string toAccountId;
  std::string amount;   // as typed, in the source currency
  std::string toAmount; // as typed, in the destination currency
  std::string date;
  std::string note;
  FeeSide feeSide = FeeSide::Destination;
  std::string fee; // as typed, in the chosen side's currency
};

// The accounts a transfer may touch: the active ones except manual assets, in list order.
std::vector<const json::Value*> transferAccounts(const EntryHousehold& household);

// Opened with a destination that is a loan: the form pays it down.
struct PayingDown {
  const json::Value* loan = nullptr;
  explicit operator bool() const { return loan != nullptr; }
};
PayingDown payingDown(const EntryHousehold& household, std::string_view destinationId);

// A new transfer to the given destination, else to the active cash account in the home
// currency; paying down a loan starts with its monthly payment as the amount.
TransferInput newTransferInput(const EntryHousehold& household, std::string date,
                               std::string_view destinationId);

// The two sides' currencies and, with both amounts above 0, the rate: source units per
// destination unit.
struct TransferRate {
  std::string sourceCurrency;
  std::string destinationCurrency;
  bool crossCurrency = false;
  std::optional<double> rate;
};
TransferRate transferRate(const TransferInput& input, const EntryHousehold& household);

struct TransferSubmission {
  json::Document draft{rapidjson::kObjectType};
  // Fields: fromAccountId, toAccountId, amount, toAmount, fee, date, note.
  FormErrors errors;
  bool ok() const { return errors.empty(); }
};

// The draft (date, accounts, amount with 0 for empty, the source currency, the trimmed note;
// the received amount, its currency and the rate when the currencies differ and it was given;
// a fee above 0 with its side's currency), checked by the transfer validator; "Required Fields
// Need Input" when every failure sits under a field.
TransferSubmission submitTransfer(const TransferInput& input, const EntryHousehold& household);

} // namespace quorrel::entry
