// The per-person settings of a shared household: nine settings fields that each person keeps in
// their own `userState` entry once the document is claimed, and the current person's user key.
#pragma once

#include "client/core/json.h"
#include "client/core/storage/touched_records.h"

#include <string>
#include <string_view>

namespace quorrel::operations {

// The signed-in person's user key; "local" on a device without an account (also when set empty).
std::string currentUserKey();
void setCurrentUserKey(std::string_view userKey);

// A document is claimed once its `userState` has any entry; from then on the per-person fields
// are read from the person's entry only.
bool isClaimed(const json::Value& document);

// The person's `userState` entry; an empty object when there is none.
json::Value userStateFor(const json::Value& document, std::string_view userKey,
                         json::Allocator& allocator);

// The settings as the person sees them: when the document is claimed, the settings without the
// per-person fields, overlaid with the person's entry; otherwise the settings overlaid with it.
json::Value viewSettingsFor(const json::Value& document, std::string_view userKey,
                            json::Allocator& allocator);

// A settings patch split into the household's fields and the person's own.
struct SettingsPatchParts {
  json::Value household{rapidjson::kObjectType};
  json::Value person{rapidjson::kObjectType};
};
// Members are moved out of `patch`; the parts grow in `allocator`, the patch's own.
SettingsPatchParts splitSettingsPatch(json::Value& patch, json::Allocator& allocator);

// Merges the person's fields into their `userState` entry (made when missing); a member whose
// value is null removes that field from the entry.
void applyUserPatch(json::Value& document, std::string_view userKey, json::Value& personPatch,
                    json::Allocator& allocator, storage::TouchedRecords& touched);

// Moves the per-person fields still kept in `settings` into the person's entry, where a value the
// entry already has wins. Nothing happens when `settings` holds none of them.
void claimLegacyUserState(json::Value& document, std::string_view userKey,
                          json::Allocator& allocator, storage::TouchedRecords& touched);

bool isPersonalSettingsField(std::string_view key);

} // namespace quorrel::operations
