// What a transaction sheet or the page at /add was opened for, carried from the address into the
// form's hidden fields and back with every post.
#pragma once

#include "client/web/http_message.h"

#include <string>
#include <string_view>

namespace quorrel::entry {

enum class SheetMode {
  New,       // a new entry or transfer
  Edit,      // a stored entry
  Details,   // a stored entry, read only
  Reconcile, // an untracked reconciliation entry and what was itemized from it
};

struct SheetState {
  bool sheet = false; // inside the transaction sheet, else the page at /add
  SheetMode mode = SheetMode::New;
  bool transfer = false;    // the transfer form rather than the entry form
  std::string id;           // the entry edited, shown or reconciled
  std::string pool;         // editing an itemized entry: its reconciliation entry
  std::string untracked;    // a new entry itemized from this reconciliation entry
  std::string account;      // prefilled account (a transfer's destination)
  bool lockAccount = false; // the account may not change
  std::string categoryLock; // "interest" for an interest charge
  std::string label;        // an intent shown instead of the Transaction / Transfer toggle
  std::string date;         // prefilled date
  std::string since;        // when the reconcile dialog opened: entries itemized since then
  bool failed = false;      // a submit failed: the checks rerun on every change
  bool raw = false;         // an untracked entry shown as it is, not as its reconcile dialog
};

std::string_view sheetModeName(SheetMode mode);

// From the address's query (GET) or the posted form (POST); unknown values read as defaults.
SheetState sheetStateFrom(const web::Parameters& parameters);

// The query that opens the sheet in this state: "sheet=1&mode=edit&id=…" (percent-encoded).
std::string sheetQuery(const SheetState& state);

// The parameter's first value; empty when absent.
std::string_view parameterOf(const web::Parameters& parameters, std::string_view name);

} // namespace quorrel::entry
