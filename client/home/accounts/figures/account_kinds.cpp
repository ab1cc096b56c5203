// Account kind names.
#include "client/home/accounts/figures/account_kinds.h"

#include <algorithm>

namespace quorrel::accounts {

// Maps stored kind strings to display names and checks them against the header's lists of allowed
// kinds. Matching is exact, and the form's labels fall back to these for the kinds they do not
// rename.
std::string_view kindLabel(std::string_view kind) {
  if (kind == "bank") return "Bank account";
  if (kind == "savings") return "Savings";
  if (kind == "brokerage") return "Brokerage";
  if (kind == "card") return "Credit card";
  if (kind == "loan") return "Loan";
  if (kind == "cash") return "Physical cash";
  if (kind == "asset") return "Asset";
  return "Account";
}

std::string_view formKindLabel(std::string_view kind) {
  if (kind == "bank") return "Bank";
  if (kind == "card") return "Credit card";
  // Needs its own case, because `kindLabel` would turn it into "Account".
  if (kind == "other") return "Other";
  return kindLabel(kind);
}

bool isFormKind(std::string_view kind) {
  return std::find(kFormKinds.begin(), kFormKinds.end(), kind) != kFormKinds.end();
}

// Cards, loans and cash accounts are not in the list, so their kind is fixed.
bool isChangeableKind(std::string_view kind) {
  return std::find(kChangeableKinds.begin(), kChangeableKinds.end(), kind) !=
         kChangeableKinds.end();
}

} // namespace quorrel::accounts
