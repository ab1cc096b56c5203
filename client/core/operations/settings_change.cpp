// Writing a cleaned settings patch.
#include "client/core/operations/settings_change.h"

#include "client/core/cash_accounts.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/operation_support.h"
#include "client/core/operations/person_settings.h"
#include "client/core/operations/resources.h"
#include "client/core/operations/settings_cleaning.h"

namespace quorrel::operations {

void applySettingsPatch(OperationContext& context, const json::Value& patch) {
  auto& allocator = context.allocator();
  // Cleaning comes before the writes because it can throw: a refused currency or an overlong name
  // ends the operation with the household and person fields untouched.
  json::Value clean = cleanSettingsPatch(patch, context.document, context.userKey, allocator);
  const bool currencies =
      json::member(clean, "homeCurrency") || json::member(clean, "foreignCurrency");
  // Moving the old per-person fields comes before the person's patch is applied, so a value in the
  // patch lands after the moved one and wins.
  claimLegacyUserState(context.document, context.userKey, allocator, context.touched);
  SettingsPatchParts parts = splitSettingsPatch(clean, allocator);
  {
    // The block ends this reference before the calls below change the document; adding members to
    // a rapidjson object can move its storage and leave older references dangling.
    json::Value& settings = writableSettings(context);
    for (auto& member : parts.household.GetObject())
      json::setMember(settings, json::asStringView(member.name), std::move(member.value),
                      allocator);
  }
  applyUserPatch(context.document, context.userKey, parts.person, allocator, context.touched);
  // This runs after the household fields are written, so `settingsOf` already gives the new
  // currencies. Accounts made in one pass share one `createdAt`.
  if (currencies) {
    const std::string createdAt = nowTimestamp();
    json::Value& accounts = writableList(context, "accounts");
    context.touched.member("accounts");
    ensureCashAccounts(
        accounts, settingsOf(context.document),
        [&](std::string_view code) { return makeCashAccount(code, createdAt, allocator); },
        allocator);
  }
  // The view is built last, so it shows both halves of the patch as stored.
  json::setMember(context.result, "settings",
                  viewSettingsFor(context.document, context.userKey, context.resultAllocator()),
                  context.resultAllocator());
}

void runSettingsOperation(std::string_view, OperationContext& context) {
  applySettingsPatch(context, context.payload);
}

} // namespace quorrel::operations
