// The payee list of the Automation group: every payee with its spellings, and the panel that
// merges the chosen spellings or renames one.
#pragma once

#include "client/core/operations/finance_data.h"
#include "client/core/preferences/amount_masking.h"
#include "client/web/view_data.h"

#include <string>
#include <vector>

namespace quorrel::categories {

struct PayeeSelection {
  std::vector<std::string> from; // the spellings ticked
  std::string to;                // the name typed
  std::string toError;
  std::string fromError;
};

web::ViewData payeesSectionData(const operations::FinanceData& household, display::Masking masking,
                                const PayeeSelection& selection);

} // namespace quorrel::categories
