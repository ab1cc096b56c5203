// The household's member list and the edit right on accounts.
#include "client/core/operations/accounts/household_members.h"

#include "client/core/cash_accounts.h"
#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/core/validation_error.h"

#include <algorithm>

namespace quorrel::operations {
namespace {

// Weighs an account's `createdBy` and the asking user's role to decide who may edit it. One list
// for the whole process holds the roles: setHouseholdRoles replaces it, and the two-argument
// canEditAccount reads it anew on each call. A check made before the list is set therefore runs
// with nullopt. requireEditRight turns a refusal into a ValidationError.
std::optional<HouseholdRoles>& knownRoles() {
  static std::optional<HouseholdRoles> roles;
  return roles;
}

const HouseholdRole* roleOf(const HouseholdRoles& roles, std::string_view userId) {
  auto found = std::find_if(roles.begin(), roles.end(),
                            [&](const HouseholdRole& member) { return member.userId == userId; });
  return found == roles.end() ? nullptr : &*found;
}

bool isOwner(const HouseholdRoles& roles, std::string_view userId) {
  const HouseholdRole* member = roleOf(roles, userId);
  return member && member->role == "owner";
}

} // namespace

void setHouseholdRoles(std::optional<HouseholdRoles> roles) {
  knownRoles() = std::move(roles);
}

const std::optional<HouseholdRoles>& householdRoles() {
  return knownRoles();
}

bool canEditAccount(const json::Value& account, std::string_view userKey,
                    const std::optional<HouseholdRoles>& roles) {
  if (isCashAccount(account)) return true;
  if (userKey.empty() || userKey == LOCAL_USER_KEY) return true;
  const std::string_view creator = json::stringMember(account, "createdBy");
  if (creator == userKey) return true;
  // With the list unknown, the creator's departure cannot be shown, so a non-creator is refused
  // here.
  if (!creator.empty()) {
    // Someone else's account passes to an owner only once its creator has left the household.
    return roles && roleOf(*roles, creator) == nullptr && isOwner(*roles, userKey);
  }
  // No creator is recorded from here on. An unknown list lets the person edit; a known one asks
  // for the owner role, unless it has one member or none. In a list of two, a plain member is
  // refused.
  if (!roles) return true;
  return isOwner(*roles, userKey) || roles->size() <= 1;
}

bool canEditAccount(const json::Value& account, std::string_view userKey) {
  return canEditAccount(account, userKey, householdRoles());
}

void requireEditRight(const json::Value& account, std::string_view userKey) {
  if (!canEditAccount(account, userKey))
    throw ValidationError("Only the person who added this account can edit it.");
}

bool recordsCreator(std::string_view userKey) {
  return !userKey.empty() && userKey != LOCAL_USER_KEY;
}

} // namespace quorrel::operations
