// The rule editor's section of the Automation group: its rows, the messages under them, and the
// count of existing entries the saved rules would change.
#pragma once

#include "client/core/operations/finance_data.h"
#include "client/money/categories/rule_form.h"
#include "client/web/view_data.h"

#include <map>
#include <string>
#include <vector>

namespace quorrel::categories {

struct RulesEditorState {
  std::vector<RuleRow> rows;
  std::map<std::string, std::string, std::less<>> errors; // by form field name
  // The rows differ from the saved rules (Save is offered, applying to existing entries is not).
  bool dirty = false;
};

// The saved rules, unchanged.
RulesEditorState savedRulesState(const operations::FinanceData& household);

// "1 existing transaction would change.", "3 existing transactions would change.".
std::string wouldChangeText(std::size_t count);

web::ViewData rulesSectionData(const operations::FinanceData& household,
                               const RulesEditorState& state);

} // namespace quorrel::categories
