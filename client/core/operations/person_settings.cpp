// Per-person settings: views, patches and the claim of fields still kept in `settings`.
#include "client/core/operations/person_settings.h"

#include "client/core/document.h"
#include "client/core/json_access.h"

#include <algorithm>
#include <mutex>

namespace quorrel::operations {
namespace {

// Keeps personal settings apart from the household's inside one document. Reading lays the
// person's `userState` entry over the shared settings; writing splits a patch in two and merges
// the personal part into that entry. Making an entry also claims the document for everyone, so the
// writing methods return before making one when they have nothing to store. The current user key
// is process-wide state behind a mutex; the other methods take the key as an argument.
std::mutex userKeyMutex;
// Read and written under userKeyMutex; empty means no account, which currentUserKey reports as the
// local key.
std::string userKeyValue;

// The person's entry to edit, made (and `userState` with it) when missing.
json::Value& writableEntry(json::Value& document, std::string_view userKey,
                           json::Allocator& allocator) {
  if (!json::objectMember(document, "userState"))
    json::setMember(document, "userState", json::Value(rapidjson::kObjectType), allocator);
  // Looked up again because adding a member can move the object's storage. For the same reason the
  // returned reference holds until the document or `userState` gains another member.
  json::Value& state = *json::objectMember(document, "userState");
  if (!json::objectMember(state, userKey))
    json::setMember(state, userKey, json::Value(rapidjson::kObjectType), allocator);
  return *json::objectMember(state, userKey);
}

} // namespace

std::string currentUserKey() {
  std::lock_guard lock(userKeyMutex);
  // Returned as a copy, so the caller's text does not change when another thread sets a new key.
  return userKeyValue.empty() ? std::string(LOCAL_USER_KEY) : userKeyValue;
}

void setCurrentUserKey(std::string_view userKey) {
  std::lock_guard lock(userKeyMutex);
  userKeyValue = userKey;
}

bool isPersonalSettingsField(std::string_view key) {
  return std::find(USER_STATE_FIELDS.begin(), USER_STATE_FIELDS.end(), key) !=
         USER_STATE_FIELDS.end();
}

bool isClaimed(const json::Value& document) {
  const json::Value* state = json::objectMember(document, "userState");
  // Counts entries of all people, and an entry whose fields were all removed still counts.
  return state && state->MemberCount() > 0;
}

json::Value userStateFor(const json::Value& document, std::string_view userKey,
                         json::Allocator& allocator) {
  const json::Value* state = json::objectMember(document, "userState");
  const json::Value* entry = state ? json::objectMember(*state, userKey) : nullptr;
  // A deep copy, so viewSettingsFor can move values out of it without touching the document.
  return entry ? json::deepCopy(*entry, allocator) : json::Value(rapidjson::kObjectType);
}

json::Value viewSettingsFor(const json::Value& document, std::string_view userKey,
                            json::Allocator& allocator) {
  json::Value view(rapidjson::kObjectType);
  const bool claimed = isClaimed(document);
  if (const json::Value* settings = json::objectMember(document, "settings")) {
    for (const auto& member : settings->GetObject()) {
      // Once one person has an entry, a second person without one no longer sees personal fields
      // left in `settings`.
      if (claimed && isPersonalSettingsField(json::asStringView(member.name))) continue;
      view.AddMember(json::deepCopy(member.name, allocator),
                     json::deepCopy(member.value, allocator), allocator);
    }
  }
  json::Value entry = userStateFor(document, userKey, allocator);
  // The entry goes on last, so its value replaces a shared one of the same name.
  for (auto& member : entry.GetObject())
    json::setMember(view, json::asStringView(member.name), std::move(member.value), allocator);
  return view;
}

SettingsPatchParts splitSettingsPatch(json::Value& patch, json::Allocator& allocator) {
  SettingsPatchParts parts;
  // A patch that is not an object gives two empty parts, which applyUserPatch then ignores.
  if (!patch.IsObject()) return parts;
  for (auto& member : patch.GetObject()) {
    json::Value& part =
        isPersonalSettingsField(json::asStringView(member.name)) ? parts.person : parts.household;
    // AddMember takes over both name and value and leaves nulls behind, so `patch` must not be
    // read after the split.
    part.AddMember(member.name, member.value, allocator);
  }
  return parts;
}

void applyUserPatch(json::Value& document, std::string_view userKey, json::Value& personPatch,
                    json::Allocator& allocator, storage::TouchedRecords& touched) {
  // Must come before writableEntry: an empty patch would otherwise create an entry and so claim
  // the document.
  if (!personPatch.IsObject() || personPatch.MemberCount() == 0) return;
  json::Value& entry = writableEntry(document, userKey, allocator);
  for (auto& member : personPatch.GetObject()) {
    const std::string_view key = json::asStringView(member.name);
    if (member.value.IsNull())
      json::removeMember(entry, key);
    else
      json::setMember(entry, key, json::deepCopy(member.value, allocator), allocator);
  }
  touched.member("userState");
}

void claimLegacyUserState(json::Value& document, std::string_view userKey,
                          json::Allocator& allocator, storage::TouchedRecords& touched) {
  json::Value* settings = json::objectMember(document, "settings");
  if (!settings) return;
  const bool anyLegacy =
      std::any_of(USER_STATE_FIELDS.begin(), USER_STATE_FIELDS.end(), [&](std::string_view field) {
        return json::member(*settings, field) != nullptr;
      });
  // Leaving here keeps a document without old fields unclaimed and unmarked.
  if (!anyLegacy) return;
  json::Value& entry = writableEntry(document, userKey, allocator);
  settings = json::objectMember(document, "settings"); // adding `userState` may have moved it
  // Walks the fixed field list rather than the settings' members, since members are removed on the
  // way.
  for (std::string_view field : USER_STATE_FIELDS) {
    json::Value* value = json::member(*settings, field);
    if (!value) continue;
    if (!json::member(entry, field))
      json::setMember(entry, field, json::deepCopy(*value, allocator), allocator);
    // Removed whether or not its value was copied, so a second call finds nothing left to move.
    json::removeMember(*settings, field);
  }
  touched.member("settings");
  touched.member("userState");
}

} // namespace quorrel::operations
