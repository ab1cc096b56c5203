// The entry sheet's panels as template data and markup: the entry form, the transfer form, a
// stored entry's details and the reconcile dialog of an untracked entry.
#pragma once

#include "client/core/json.h"
#include "client/core/rules/payees.h"
#include "client/money/entry/category_choices.h"
#include "client/money/entry/figures/entry_figures.h"
#include "client/money/entry/form_errors.h"
#include "client/money/entry/sheet_state.h"
#include "client/money/entry/transaction_input.h"
#include "client/money/entry/transfer_input.h"
#include "client/web/view_data.h"

#include <optional>
#include <string>
#include <vector>

namespace quorrel::web {
class TemplateRenderer;
}

namespace quorrel::entry {

struct EntryHousehold;

// The new-category dialog as the form shows it: closed, or open with what was typed and why it
// was refused.
struct CategoryDialog {
  bool open = false;
  std::string target; // "main", or the index of the split part that asked
  NewCategoryInput input;
  FormErrors errors;
};

struct TransactionPanel {
  const SheetState& state;
  const TransactionInput& input;
  const FormPurpose& purpose;
  const FormErrors& errors; // shown only after a failed submit
  const std::vector<PayeeSuggestion>& payees;
  const AccountBalances& balances;
  CategoryDialog dialog;
  // The field focused after a refused submit: the first in error.
  std::string focus;
};
web::Html transactionPanel(const web::TemplateRenderer& templates, const EntryHousehold& household,
                           const TransactionPanel& panel);

struct TransferPanel {
  const SheetState& state;
  const TransferInput& input;
  const FormErrors& errors;
  bool standAlone = false; // on the page at /add: lists recent transfers
  std::string focus;
};
web::Html transferPanel(const web::TemplateRenderer& templates, const EntryHousehold& household,
                        const TransferPanel& panel);

web::Html detailsPanel(const web::TemplateRenderer& templates, const EntryHousehold& household,
                       const SheetState& state, const json::Value& entry);

web::Html reconcilePanel(const web::TemplateRenderer& templates, const EntryHousehold& household,
                         const SheetState& state, const json::Value& pool);

// The id of the input that shows a field's message: "txn-amount", "transfer-toAccountId".
std::string fieldInputId(bool transfer, std::string_view field);

} // namespace quorrel::entry
