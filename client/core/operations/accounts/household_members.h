// Who belongs to a shared household, as the key service last listed them, and the edit right on
// accounts that follows from it.
#pragma once

#include "client/core/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::operations {

struct HouseholdRole {
  std::string userId;
  std::string role; // "owner" for the household's owner
};

using HouseholdRoles = std::vector<HouseholdRole>;

// The member list the key service gave for the open household; nullopt while it is not known
// (a local household, or before the list arrived). Set on the client thread only.
void setHouseholdRoles(std::optional<HouseholdRoles> roles);
const std::optional<HouseholdRoles>& householdRoles();

// The edit right against a given member list (nullopt: not known).
bool canEditAccount(const json::Value& account, std::string_view userKey,
                    const std::optional<HouseholdRoles>& roles);

// Refuses with "Only the person who added this account can edit it." unless the person may edit
// the account under the known member list.
void requireEditRight(const json::Value& account, std::string_view userKey);

// The person's user key as `createdBy` records it: nothing for a device without an account.
bool recordsCreator(std::string_view userKey);

} // namespace quorrel::operations
