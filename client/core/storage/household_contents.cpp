// The test for data already on this device.
#include "client/core/storage/household_contents.h"

#include "client/core/cash_accounts.h"
#include "client/core/json_access.h"

namespace quorrel::storage {

// Stops at the first sign of data. A list that arrayMember does not find counts as empty, so a
// document whose only records are cash accounts gives false.
bool holdsHouseholdData(const json::Value& document) {
  if (const json::Value* accounts = json::arrayMember(document, "accounts"))
    for (const json::Value& account : accounts->GetArray())
      if (!isCashAccount(account)) return true;
  for (const char* list : {"transactions", "bills", "goals", "holdings"})
    if (const json::Value* records = json::arrayMember(document, list);
        records && !records->Empty())
      return true;
  return false;
}

} // namespace quorrel::storage
