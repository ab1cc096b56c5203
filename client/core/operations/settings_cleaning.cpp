// Each settings key cleaned to the shape the household stores.
#include "client/core/operations/settings_cleaning.h"

#include "client/core/cash_accounts.h"
#include "client/core/currencies.h"
#include "client/core/dates.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/budget_settings.h"
#include "client/core/operations/clean_values.h"
#include "client/core/operations/notification_settings.h"
#include "client/core/operations/person_settings.h"
#include "client/core/operations/planning_records.h"
#include "client/core/rules/learned_categories.h"
#include "client/core/validation_error.h"
#include "client/core/validators/text_limits.h"
#include "client/core/validators/validator_support.h"

#include <cmath>
#include <optional>
#include <string>
#include <unicode/uloc.h>
#include <unordered_map>
#include <vector>

namespace quorrel::operations {
namespace {

// These limits work differently: entries beyond the first 500 are cut off the end, while an entry
// longer than 128 UTF-16 units is never shortened but replaced by empty text.
constexpr std::size_t kMaxIgnoredAccounts = 500;
constexpr std::size_t kMaxIgnoredAccountLength = 128;

// State shared by the cleaners during one `cleanSettingsPatch` call. Most cleaners use only the
// allocator, which must outlive the clean patch because the values are built in it. `homeCurrency`
// and `lastActiveAccepted` are settled by a first pass over the patch, and the cleaners for
// `foreignCurrency` and `loginStreak` depend on them.
struct Cleaning {
  const json::Value& document;
  const json::Value& person; // the person's view of the settings
  json::Allocator& allocator;
  std::string homeCurrency; // after the patch
  bool lastActiveAccepted = false;
};

using Cleaned = std::optional<json::Value>;
using Cleaner = Cleaned (*)(const json::Value& value, Cleaning& cleaning);

// An empty optional means the key is left out of the clean patch, so the stored value stays. That
// differs from a present null value, which stays in the patch. A value of the wrong type is
// therefore ignored without an error.
Cleaned whenArray(const json::Value& value, Cleaning& cleaning,
                  json::Value (*clean)(const json::Value&, json::Allocator&)) {
  if (!value.IsArray()) return std::nullopt;
  return clean(value, cleaning.allocator);
}

Cleaned whenObject(const json::Value& value, Cleaning& cleaning,
                   json::Value (*clean)(const json::Value&, json::Allocator&)) {
  if (!value.IsObject()) return std::nullopt;
  return clean(value, cleaning.allocator);
}

// `keys` tells the shared map cleaner how to treat the member names, as the budget settings differ
// in what they are keyed by.
Cleaned budgetMap(const json::Value& value, Cleaning& cleaning, BudgetKeys keys) {
  if (!value.IsObject()) return std::nullopt;
  return cleanBudgetMap(value, keys, cleaning.allocator);
}

Cleaned grouping(const json::Value& value, Cleaning& cleaning, GroupingKeys keys,
                 GroupingItems items) {
  if (!value.IsObject()) return std::nullopt;
  return cleanGrouping(value, keys, items, cleaning.allocator);
}

// False is ignored like a value of the wrong type, so a patch can set one of these flags but not
// turn it off again.
Cleaned onlyTrue(const json::Value& value, Cleaning&) {
  if (!value.IsTrue()) return std::nullopt;
  return json::Value(true);
}

Cleaned texts(const json::Value& value, Cleaning& cleaning, std::size_t maxLength,
              std::size_t maxCount) {
  if (!value.IsArray()) return std::nullopt;
  // Length is measured after trimming and in UTF-16 units, so outer spaces are free and an emoji
  // outside the basic plane counts as two.
  std::vector<std::string> kept = cleanTexts(&value, [&](std::string_view text) {
    std::string trimmed = jsTrim(text);
    return utf16Length(trimmed) <= maxLength ? trimmed : std::string();
  });
  // The count is cut after cleaning, so texts that `cleanTexts` leaves out take no place in the
  // limit.
  if (kept.size() > maxCount) kept.resize(maxCount);
  return textList(kept, cleaning.allocator);
}

// Objects that carry the named text members; kept as they are.
Cleaned objectsWith(const json::Value& value, Cleaning& cleaning,
                    std::initializer_list<std::string_view> members) {
  if (!value.IsArray()) return std::nullopt;
  json::Value list(rapidjson::kArrayType);
  for (const json::Value& item : value.GetArray()) {
    bool kept = item.IsObject();
    for (std::string_view member : members) {
      // Once one named member is missing or not text, `kept` stays false for the rest of the loop.
      // With members `id` and `category`, {id: "a", category: 7} is dropped, while an empty text
      // for either still passes.
      const json::Value* text = kept ? json::member(item, member) : nullptr;
      kept = text && text->IsString();
    }
    if (kept) list.PushBack(json::deepCopy(item, cleaning.allocator), cleaning.allocator);
  }
  return list;
}

Cleaned learnedCategories(const json::Value& value, Cleaning& cleaning) {
  if (!value.IsArray()) return std::nullopt;
  json::Allocator scratch;
  json::Value candidates(rapidjson::kArrayType);
  for (const json::Value& entry : value.GetArray()) {
    // Entries with a blank key or category are filtered into a scratch list first, so they never
    // reach `cleanLearnedCategories`. The final list is built with the patch's own allocator
    // because the scratch copies end with this call.
    if (jsTrim(json::stringMember(entry, "key")).empty()) continue;
    if (jsTrim(json::stringMember(entry, "category")).empty()) continue;
    candidates.PushBack(json::Value(entry, scratch), scratch);
  }
  json::Value list = cleanLearnedCategories(candidates, cleaning.allocator);
  for (json::Value& entry : list.GetArray()) {
    const std::optional<double> count = json::numberMember(entry, "count");
    // The count becomes a whole number of at least 1: 3.7 gives 3, 0.4 and -2 give 1, and a
    // missing or infinite count gives 1.
    const double whole = count && std::isfinite(*count) ? std::max(1.0, std::floor(*count)) : 1;
    json::setMember(entry, "count", whole, cleaning.allocator);
    // A missing or non-text `updatedOn` is stored as empty text, so every entry in the returned
    // list has the member as text.
    if (!json::member(entry, "updatedOn") || !json::member(entry, "updatedOn")->IsString())
      json::setMember(entry, "updatedOn", "", cleaning.allocator);
  }
  return list;
}

// Zero, negative and non-finite rates are ignored, which leaves the stored rate in place. An
// integer is accepted and comes out as a double.
Cleaned defaultRate(const json::Value& value, Cleaning&) {
  if (!value.IsNumber() || !std::isfinite(value.GetDouble()) || !(value.GetDouble() > 0))
    return std::nullopt;
  return json::Value(value.GetDouble());
}

// The tag is stored as it was sent; the canonical form ICU works out during the check is not used.
Cleaned locale(const json::Value& value, Cleaning& cleaning) {
  if (!value.IsString() || !isValidLocaleTag(json::asStringView(value))) return std::nullopt;
  return json::makeString(json::asStringView(value), cleaning.allocator);
}

Cleaned boolean(const json::Value& value, Cleaning&) {
  if (!value.IsBool()) return std::nullopt;
  return json::Value(value.IsTrue());
}

// Any word other than these three leaves the stored choice as it is. A new metric has to be added
// here before a patch can save it.
Cleaned heroMetric(const json::Value& value, Cleaning& cleaning) {
  const std::string_view metric = json::asStringView(value);
  if (!value.IsString() || (metric != "worth" && metric != "cash" && metric != "month"))
    return std::nullopt;
  return json::makeString(metric, cleaning.allocator);
}

// Nothing is trimmed, so a text of spaces alone passes, unlike in `nickname`.
Cleaned nonEmptyText(const json::Value& value, Cleaning& cleaning) {
  if (!value.IsString() || value.GetStringLength() == 0) return std::nullopt;
  return json::makeString(json::asStringView(value), cleaning.allocator);
}

// Unlike most cleaners, this one does not ignore a value of the wrong type: a number or null
// counts as blank and removes the nickname too.
Cleaned nickname(const json::Value& value, Cleaning& cleaning) {
  const std::string trimmed = value.IsString() ? jsTrim(json::asStringView(value)) : std::string();
  if (trimmed.empty()) return json::Value(); // removes it
  return json::makeString(trimmed, cleaning.allocator);
}

// The person's dates only move forward.
Cleaned laterDate(const json::Value& value, Cleaning& cleaning, std::string_view key) {
  const std::string_view date = json::asStringView(value);
  if (!value.IsString() || !isValidDate(date)) return std::nullopt;
  // The stored date comes from the person's own view, so one member's date does not hold back
  // another's.
  const json::Value* stored = json::member(cleaning.person, key);
  // The dates are compared as text, and an equal date is refused along with an earlier one. When
  // no text is stored yet, any valid date is taken.
  if (stored && stored->IsString() && !(date > json::asStringView(*stored))) return std::nullopt;
  return json::makeString(date, cleaning.allocator);
}

// The streak counts only when the same patch also moves `lastActiveOn` forward. A second patch for
// the same day has its date refused, and its streak is then ignored with it.
Cleaned loginStreak(const json::Value& value, Cleaning& cleaning) {
  if (!cleaning.lastActiveAccepted) return std::nullopt;
  const std::optional<double> streak = finiteNumberOf(&value);
  if (!streak) return std::nullopt;
  // Fractions are dropped and negatives raised to zero: 4.9 gives 4 and -3 gives 0.
  return json::Value(std::max(0.0, std::floor(*streak)));
}

// Decides whether the home currency is fixed. Cash accounts do not count, so a household that
// holds nothing else can still choose another currency.
bool holdsRecordsBeyondCash(const json::Value& document) {
  for (std::string_view list : {"transactions", "bills", "goals"}) {
    const json::Value* records = json::arrayMember(document, list);
    if (records && !records->Empty()) return true;
  }
  if (const json::Value* accounts = json::arrayMember(document, "accounts"))
    for (const json::Value& account : accounts->GetArray())
      if (!isCashAccount(account)) return true;
  return false;
}

// A bad currency throws instead of being ignored, so the whole patch is refused and none of its
// other keys are saved.
Cleaned homeCurrency(const json::Value& value, Cleaning& cleaning) {
  const std::string_view code = json::asStringView(value);
  if (!value.IsString() || !isKnownCurrency(code))
    throw ValidationError("Unknown home currency.", "homeCurrency");
  const json::Value* settings = json::objectMember(cleaning.document, "settings");
  // With no home currency stored, `current` is empty and any code counts as a change, so a
  // household that already has records is refused its first one too.
  const std::string_view current = settings ? json::stringMember(*settings, "homeCurrency") : "";
  // Sending the stored code again is not a change and passes even when records exist, so a form
  // may send all its fields.
  if (code != current && holdsRecordsBeyondCash(cleaning.document))
    throw ValidationError(
        "Cannot change the home currency once transactions, bills, accounts, or goals exist.",
        "homeCurrency");
  return json::makeString(code, cleaning.allocator);
}

Cleaned foreignCurrency(const json::Value& value, Cleaning& cleaning) {
  // Null is kept as a value, not ignored, so a patch can clear the foreign currency.
  if (value.IsNull()) return json::Value();
  const std::string_view code = json::asStringView(value);
  if (!value.IsString() || !isKnownCurrency(code))
    throw ValidationError("Unknown foreign currency.", "foreignCurrency");
  // The comparison uses the home currency as it will be after the patch. With EUR stored as home,
  // a patch that sets home to USD and foreign to EUR passes, in whichever order the two keys come.
  if (code == cleaning.homeCurrency)
    throw ValidationError("The foreign currency must differ from the home currency.",
                          "foreignCurrency");
  return json::makeString(code, cleaning.allocator);
}

// Names a person typed are refused over the name length rather than cut or dropped unseen.
void checkNameLength(std::string_view name, std::string_view what, std::string_view field) {
  // The name is measured trimmed, and one of exactly `kNameLength` units is accepted.
  if (utf16Length(jsTrim(name)) > validation::kNameLength)
    validation::fail(validation::lengthMessage(what, validation::kNameLength), field);
}

// Looks at the raw value before any cleaner has run. Entries that are not text, and values of the
// wrong type, are passed over here and left to the cleaner for that key. The key doubles as the
// field name in the error.
void checkTypedNames(std::string_view key, const json::Value& value) {
  constexpr std::string_view kCategory = "each category name";
  if ((key == "categories" || key == "incomeCategories") && value.IsArray())
    for (const json::Value& name : value.GetArray())
      if (name.IsString()) checkNameLength(json::asStringView(name), kCategory, key);
  if (key == "categoryGroups" && value.IsObject())
    for (const auto& group : value.GetObject()) {
      checkNameLength(json::asStringView(group.name), "each group name", key);
      if (group.value.IsArray())
        for (const json::Value& name : group.value.GetArray())
          if (name.IsString()) checkNameLength(json::asStringView(name), kCategory, key);
    }
  if (key == "nickname" && value.IsString())
    checkNameLength(json::asStringView(value), "the nickname", key);
}

// Maps each settings key to its cleaner. A new setting needs a line here, or patches that carry it
// are ignored without an error. Cleaners that take only the value and the allocator go through
// `whenArray` or `whenObject` for the type check.
Cleaned cleanKey(std::string_view key, const json::Value& value, Cleaning& cleaning) {
  using Keys = BudgetKeys;
  // This comes first because it throws: an overlong name must refuse the patch before a cleaner
  // can shorten or drop it.
  checkTypedNames(key, value);
  if (key == "categories") return whenArray(value, cleaning, cleanSpendingCategories);
  if (key == "incomeCategories") return whenArray(value, cleaning, cleanIncomeCategories);
  if (key == "budgets" || key == "tagBudgets") return budgetMap(value, cleaning, Keys::Category);
  if (key == "categoryBucketBudgets" || key == "groupBucketBudgets" || key == "tagBucketBudgets")
    return budgetMap(value, cleaning, Keys::Name);
  if (key == "groupLevelBudgets") return budgetMap(value, cleaning, Keys::Group);
  if (key == "categoryGroups")
    return grouping(value, cleaning, GroupingKeys::Group, GroupingItems::Categories);
  if (key == "categoryBuckets")
    return grouping(value, cleaning, GroupingKeys::Kept, GroupingItems::Categories);
  if (key == "groupBuckets" || key == "tagBuckets")
    return grouping(value, cleaning, GroupingKeys::Kept, GroupingItems::Texts);
  if (key == "groupBudgets") return whenObject(value, cleaning, cleanGroupBudgets);
  if (key == "budgetRollover") return whenObject(value, cleaning, cleanBudgetRollover);
  if (key == "categoryOrder") return whenArray(value, cleaning, cleanCategoryOrder);
  if (key == "defaultRate") return defaultRate(value, cleaning);
  if (key == "locale") return locale(value, cleaning);
  if (key == "liquidCashCard") return boolean(value, cleaning);
  if (key == "dashboardHeroMetric") return heroMetric(value, cleaning);
  if (key == "walkthroughSeen" || key == "themeChosen" || key == "setupComplete")
    return onlyTrue(value, cleaning);
  if (key == "setupStep") return nonEmptyText(value, cleaning);
  if (key == "nickname") return nickname(value, cleaning);
  if (key == "ignoredPlaidAccounts")
    return texts(value, cleaning, kMaxIgnoredAccountLength, kMaxIgnoredAccounts);
  if (key == "importProfiles" || key == "brokerageProfiles")
    return objectsWith(value, cleaning, {"id"});
  if (key == "categoryRules") return objectsWith(value, cleaning, {"id", "category"});
  // `SIZE_MAX` for both limits means neither the length nor the number of these texts is capped.
  if (key == "dismissedRecurring") return texts(value, cleaning, SIZE_MAX, SIZE_MAX);
  if (key == "learnedCategories") return learnedCategories(value, cleaning);
  if (key == "assumptions") return whenObject(value, cleaning, cleanAssumptions);
  if (key == "taxProfile") return whenObject(value, cleaning, cleanTaxProfile);
  if (key == "notifications") return whenObject(value, cleaning, cleanNotifications);
  if (key == "notificationDismissals")
    return whenArray(value, cleaning, cleanNotificationDismissals);
  if (key == "homeCurrency") return homeCurrency(value, cleaning);
  if (key == "foreignCurrency") return foreignCurrency(value, cleaning);
  if (key == "digestLastShown" || key == "lastExportedOn" || key == "lastActiveOn")
    return laterDate(value, cleaning, key);
  if (key == "loginStreak") return loginStreak(value, cleaning);
  return std::nullopt; // not a settings key the patch may change
}

} // namespace

bool isValidLocaleTag(std::string_view tag) {
  if (tag.empty() || tag.size() > 100) return false;
  // ICU needs text that ends in a null character, which a string view does not promise, so the tag
  // is copied.
  const std::string text(tag);
  char canonical[ULOC_FULLNAME_CAPACITY];
  int32_t parsed = 0;
  UErrorCode status = U_ZERO_ERROR;
  uloc_forLanguageTag(text.c_str(), canonical, sizeof canonical, &parsed, &status);
  // ICU stops at the first ill-formed part and still reports success, so the parsed length must
  // equal the whole length: for "en-@@" only "en" is parsed, 2 of 5 characters. The
  // unterminated-buffer warning also counts as success in ICU and is therefore tested separately.
  return U_SUCCESS(status) && status != U_STRING_NOT_TERMINATED_WARNING &&
         parsed == static_cast<int32_t>(text.size());
}

json::Value cleanSettingsPatch(const json::Value& patch, const json::Value& document,
                               std::string_view userKey, json::Allocator& allocator) {
  json::Value clean(rapidjson::kObjectType);
  // A patch that is not an object gives an empty clean patch, not an error.
  if (!patch.IsObject()) return clean;
  json::Allocator scratch;
  // The view is only read during cleaning, so it lives in scratch memory. `Cleaning` holds a
  // reference to it, which is why it is a named local declared first.
  const json::Value person = viewSettingsFor(document, userKey, scratch);
  Cleaning cleaning{document, person, allocator};
  const json::Value* settings = json::objectMember(document, "settings");
  cleaning.homeCurrency =
      std::string(settings ? json::stringMember(*settings, "homeCurrency") : "");

  // Checks that look at another key run in this order whatever the patch's order.
  for (std::string_view first : {"homeCurrency", "lastActiveOn"}) {
    const json::Value* value = json::member(patch, first);
    if (!value) continue;
    // This pass only fills the two shared fields; its cleaned values are discarded. The keys are
    // cleaned again below, with the same outcome because the document has not changed in between,
    // and that second pass builds the result in the patch's order.
    Cleaned cleaned = cleanKey(first, *value, cleaning);
    if (first == "homeCurrency" && cleaned) cleaning.homeCurrency = json::asStringView(*cleaned);
    if (first == "lastActiveOn") cleaning.lastActiveAccepted = cleaned.has_value();
  }
  for (const auto& member : patch.GetObject()) {
    const std::string_view key = json::asStringView(member.name);
    Cleaned cleaned = cleanKey(key, member.value, cleaning);
    // When the patch repeats a key, the first value that survives cleaning is kept and later ones
    // are ignored.
    if (cleaned && !json::member(clean, key))
      json::setMember(clean, key, std::move(*cleaned), allocator);
  }
  return clean;
}

} // namespace quorrel::operations
