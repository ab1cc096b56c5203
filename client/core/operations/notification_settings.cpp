// Alert settings and dismissals as they are stored.
#include "client/core/operations/notification_settings.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/clean_values.h"

#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

namespace quorrel::operations {
namespace {

// Rebuilds alert settings and dismissals from untrusted-shape JSON into new values that hold only
// known members. Both functions read the draft without changing it and build their result with the
// caller's allocator. A bad setting is replaced on its own, while a bad dismissal is left out
// whole.
bool flagOr(const json::Value& source, std::string_view key, bool fallback) {
  const json::Value* value = json::member(source, key);
  return value && value->IsBool() ? value->IsTrue() : fallback;
}

} // namespace

// Always returns a full set of settings. A draft that is not an object is read as an empty one,
// and members not named here are not carried over.
json::Value cleanNotifications(const json::Value& draft, json::Allocator& allocator) {
  const json::Value empty(rapidjson::kObjectType);
  const json::Value& source = draft.IsObject() ? draft : empty;
  json::Value clean(rapidjson::kObjectType);
  json::setMemberBool(clean, "bills", flagOr(source, "bills", true), allocator);
  json::setMember(clean, "billLeadDays",
                  clampedWholeNumber(json::member(source, "billLeadDays"), 0, 30, 3), allocator);
  json::setMemberBool(clean, "budgets", flagOr(source, "budgets", true), allocator);
  json::setMember(clean, "budgetThreshold",
                  clampedNumber(json::member(source, "budgetThreshold"), 0.5, 1, 0.8), allocator);
  json::setMember(clean, "dismissCooldownDays",
                  clampedWholeNumber(json::member(source, "dismissCooldownDays"), 1, 14, 2),
                  allocator);
  json::setMemberBool(clean, "showAppBadge", flagOr(source, "showAppBadge", true), allocator);
  // Push and email stay off unless the draft holds a real true; the text "true" or the number 1
  // falls back to false.
  json::setMemberBool(clean, "push", flagOr(source, "push", false), allocator);
  json::setMemberBool(clean, "email", flagOr(source, "email", false), allocator);
  return clean;
}

json::Value cleanNotificationDismissals(const json::Value& dismissals, json::Allocator& allocator) {
  std::vector<const json::Value*> kept;
  std::unordered_set<std::string_view> keys;
  if (dismissals.IsArray()) {
    for (const json::Value& entry : dismissals.GetArray()) {
      const std::string_view key = json::stringMember(entry, "key");
      const std::optional<double> level = json::numberMember(entry, "level");
      if (key.empty() || !isValidDate(json::stringMember(entry, "dismissedOn"))) continue;
      // The key is inserted last, so an entry with a bad date or level does not claim it and a
      // later sound entry can. Among sound entries with one key, the first stays.
      if (!level || !std::isfinite(*level) || !keys.insert(key).second) continue;
      kept.push_back(&entry);
    }
  }
  // Entries beyond the limit are cut from the front, so those latest in the list survive: three
  // too many skip the first three. The comparison keeps the unsigned subtraction from wrapping
  // when there are fewer.
  const std::size_t skip =
      kept.size() > kMaxNotificationDismissals ? kept.size() - kMaxNotificationDismissals : 0;
  json::Value list(rapidjson::kArrayType);
  for (std::size_t index = skip; index < kept.size(); ++index) {
    json::Value entry(rapidjson::kObjectType);
    json::setMember(entry, "key", json::stringMember(*kept[index], "key"), allocator);
    json::setMember(entry, "dismissedOn", json::stringMember(*kept[index], "dismissedOn"),
                    allocator);
    // The level can be read without a check because the first loop kept only entries that have a
    // finite one.
    json::setMember(entry, "level", *json::numberMember(*kept[index], "level"), allocator);
    list.PushBack(entry, allocator);
  }
  return list;
}

} // namespace quorrel::operations
