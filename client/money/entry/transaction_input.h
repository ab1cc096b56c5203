// The entry form's working copy: everything as the person typed or chose it, and what the form
// was opened for. Nothing here is stored until a save succeeds.
#pragma once

#include "client/core/json.h"

#include <string>
#include <vector>

namespace quorrel::entry {

struct EntryHousehold;

struct SplitPartInput {
  std::string category;    // a listed name, "other", or empty
  std::string description; // the "Other" text
  std::string amount;      // as typed
};

struct TransactionInput {
  std::string type = "payment"; // payment, income or withdrawal
  std::string date;
  std::string accountId;
  std::string amount;        // as typed, in the amount field's currency
  std::string foreignAmount; // as typed, in the foreign currency
  std::string category;      // a listed name, "other" ("Other (specify)…"), or empty
  std::string description;   // the "Other" text
  std::string group;
  bool split = false;
  std::vector<SplitPartInput> parts;
  std::string payee;
  std::string note;
  std::vector<std::string> tags;
};

// What the form was opened for.
struct FormPurpose {
  // The stored entry being edited; nullptr for a new one.
  const json::Value* editing = nullptr;
  // A category the form may not change ("interest" for an interest charge); empty for none.
  std::string categoryLock;
  bool lockAccount = false;
};

// A new entry: the prefilled account, else the active cash account in the home currency.
TransactionInput newTransactionInput(const EntryHousehold& household, std::string date,
                                     std::string_view prefillAccountId);

// An entry taken into the form: its type, date, payee, note, tags and splits; its category
// taken apart into a choice and the "Other" text against the type's list; a foreign-card entry's
// amount in the foreign field with the home amount left empty, any other's amount and foreign
// amount as they are. Amounts are written in the household's number format.
TransactionInput loadTransactionInput(const json::Value& entry, const EntryHousehold& household);

} // namespace quorrel::entry
