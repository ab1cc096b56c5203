// Turning the entry form's working copy into the draft it saves, and the form's checks: every
// failure collected under its field before anything is sent.
#pragma once

#include "client/core/json.h"
#include "client/money/entry/form_errors.h"
#include "client/money/entry/transaction_input.h"

#include <string>

namespace quorrel::entry {

struct EntryHousehold;

struct TransactionSubmission {
  // Numbers as numbers: what was typed is read in the household's number format first.
  json::Document draft{rapidjson::kObjectType};
  // Fields: accountId, date, amount, foreignAmount, category, group, splits, payee, note, tags
  // (and any other field the validator names); nothing is sent unless this is empty.
  FormErrors errors;
  bool ok() const { return errors.empty(); }
};

// The draft, then the checks in order: unreadable amounts; "Pick an account."; the category,
// its "Other" description and its group; the split; then the transaction validator (without
// rules) with its message under its field or as the general one; and "Required Fields Need
// Input" when every failure sits under a field.
TransactionSubmission submitTransaction(const TransactionInput& input,
                                        const EntryHousehold& household,
                                        const FormPurpose& purpose);

// Split mode is offered for a payment that is not a foreign-card entry and has no locked
// category.
bool splitOffered(const TransactionInput& input, const EntryHousehold& household,
                  const FormPurpose& purpose);

// The parts against the total, in the amount field's currency.
struct SplitBalance {
  std::string currency;
  double remaining = 0; // the total minus the parts; negative when they exceed it
  // The parts exceed the total by more than half a minor unit: "Over by".
  bool over = false;
};
SplitBalance splitBalance(const TransactionInput& input, const EntryHousehold& household);

// Turning split mode on with no parts makes two: the current category with the whole amount,
// and an empty one.
void startSplit(TransactionInput& input);

// Switching between payment and income clears the category and its description; income also
// ends split mode and drops the parts.
void switchType(TransactionInput& input, std::string_view type);

} // namespace quorrel::entry
