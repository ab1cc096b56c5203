// Unbinding settings from an account that closes or goes away.
#include "client/core/operations/accounts/account_links.h"

#include "client/core/json_access.h"
#include "client/core/operations/operation_support.h"

#include <array>

namespace quorrel::operations::accounts {
namespace {

// Looks through the settings for import profiles and category rules bound to one account; a
// profile stays and loses the binding, a rule is erased. Both operations first search a read-only
// view with anyBound and ask for writable settings only after a match.
constexpr std::array<std::string_view, 2> kProfileLists = {"importProfiles", "brokerageProfiles"};

bool anyBound(const json::Value& settings, std::string_view list, std::string_view accountId) {
  const json::Value* records = json::arrayMember(settings, list);
  if (!records) return false;
  for (const json::Value& record : records->GetArray())
    if (json::stringMember(record, "accountId") == accountId) return true;
  return false;
}

} // namespace

void unbindImportProfiles(OperationContext& context, std::string_view accountId) {
  for (std::string_view list : kProfileLists) {
    if (!anyBound(settingsOf(context.document), list, accountId)) continue;
    // Dereferenced without a check because anyBound is true only for a list that exists.
    json::Value& profiles = *json::arrayMember(writableSettings(context), list);
    for (json::Value& profile : profiles.GetArray())
      if (json::stringMember(profile, "accountId") == accountId)
        json::removeMember(profile, "accountId");
  }
}

void removeAccountRules(OperationContext& context, std::string_view accountId) {
  if (!anyBound(settingsOf(context.document), "categoryRules", accountId)) return;
  json::Value& rules = *json::arrayMember(writableSettings(context), "categoryRules");
  // Runs backwards because Erase shifts later rules down: going upwards, erasing index 1 would
  // move rule 2 into its place and skip it. An empty list ends the loop at once.
  for (json::SizeType index = rules.Size(); index-- > 0;)
    if (json::stringMember(rules[index], "accountId") == accountId)
      rules.Erase(rules.Begin() + index);
}

} // namespace quorrel::operations::accounts
