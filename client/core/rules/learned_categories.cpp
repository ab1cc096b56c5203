// Learned category lookup, update and cleaning.
#include "client/core/rules/learned_categories.h"

#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/description_key.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace quorrel {
namespace {

// Keeps a memory of categories by statement description, stored as a JSON list of bounded length.
// Reading, updating and cleaning all go through `keptEntries`, which drops unusable entries and
// keeps the first for each slot, meaning type and key joined. `LearnedCategories` turns the
// survivors into a map for lookups, while `updateLearnedCategories` merges imported rows into
// copies, sorts them by date and cuts the list. Storing and looking up both use `descriptionKey`
// and `learnedType`, so the two must stay in step for a row to find its entry.
constexpr std::size_t kMaxLearned = 2000;

// The separator keeps type and key apart. Callers pass only "payment" or "income" as the type, so
// two different pairs cannot produce the same slot.
std::string slot(std::string_view type, std::string_view key) {
  std::string text(type);
  text += '\x1F';
  text += key;
  return text;
}

// The slot of an entry that may be kept; empty for one that is dropped.
std::string slotOf(const json::Value& entry) {
  const std::string_view type = json::stringMember(entry, "type");
  const std::string_view key = json::stringMember(entry, "key");
  if (key.empty() || json::stringMember(entry, "category").empty()) return {};
  if (type != "payment" && type != "income") return {};
  return slot(type, key);
}

// The kept entries in order, the first of each slot.
std::vector<const json::Value*> keptEntries(const json::Value& learned) {
  std::vector<const json::Value*> kept;
  if (!learned.IsArray()) return kept;
  std::unordered_set<std::string> seen;
  for (const json::Value& entry : learned.GetArray()) {
    std::string name = slotOf(entry);
    // `insert` reports false in `second` for a slot already seen, which drops later duplicates.
    // The stored pointers lead into `learned`, so they hold only while that list is unchanged.
    if (!name.empty() && seen.insert(std::move(name)).second) kept.push_back(&entry);
  }
  return kept;
}

bool learnsFrom(const ImportedRow& row) {
  return !row.atm && !row.category.empty() && !isOtherCategory(row.category) &&
         !isAtmCategory(row.category);
}

// A missing, non-finite or below-one count restarts at 0 and a fraction is cut off: 2.7 becomes 2,
// and the row being learned makes it 3.
double previousCount(const json::Value& entry) {
  const std::optional<double> count = json::numberMember(entry, "count");
  return count && std::isfinite(*count) && *count >= 1 ? std::floor(*count) : 0;
}

json::Value makeEntry(std::string_view key, std::string_view type, std::string_view category,
                      double count, std::string_view today, json::Allocator& allocator) {
  json::Value entry(rapidjson::kObjectType);
  entry.AddMember("key", json::makeString(key, allocator), allocator);
  entry.AddMember("type", json::makeString(type, allocator), allocator);
  entry.AddMember("category", json::makeString(category, allocator), allocator);
  entry.AddMember("count", json::Value(count), allocator);
  entry.AddMember("updatedOn", json::makeString(today, allocator), allocator);
  return entry;
}

} // namespace

std::string_view learnedType(double amount) {
  return amount < 0 ? "payment" : "income";
}

// The map owns copies of its texts, so it does not depend on the JSON after construction.
LearnedCategories::LearnedCategories(const json::Value& learned) {
  for (const json::Value* entry : keptEntries(learned))
    categories_.emplace(slotOf(*entry), json::stringMember(*entry, "category"));
}

// The returned view points into the map and is valid only as long as this object.
std::string_view LearnedCategories::lookup(std::string_view description, double amount) const {
  const auto found = categories_.find(slot(learnedType(amount), descriptionKey(description)));
  return found == categories_.end() ? std::string_view() : std::string_view(found->second);
}

json::Value updateLearnedCategories(const json::Value& learned, std::span<const ImportedRow> rows,
                                    std::string_view today, json::Allocator& allocator) {
  std::vector<json::Value> entries;
  // Holds indexes rather than pointers, because `entries` can reallocate while rows are added.
  std::unordered_map<std::string, std::size_t> positions;
  for (const json::Value* entry : keptEntries(learned)) {
    positions.emplace(slotOf(*entry), entries.size());
    entries.push_back(json::deepCopy(*entry, allocator));
  }
  for (const ImportedRow& row : rows) {
    if (!learnsFrom(row)) continue;
    const std::string key = descriptionKey(row.description);
    if (key.empty()) continue;
    const std::string_view type = learnedType(row.amount);
    // The index offered is the one the next `push_back` fills, so a new slot must be followed by
    // exactly one push. A second row with the same slot in this import then finds that entry and
    // raises its count from 1 to 2.
    const auto [position, added] = positions.emplace(slot(type, key), entries.size());
    if (added) {
      entries.push_back(makeEntry(key, type, row.category, 1, today, allocator));
      continue;
    }
    // An entry seen again keeps its place and its other members.
    json::Value& entry = entries[position->second];
    const double count = previousCount(entry) + 1;
    json::setMember(entry, "category", row.category, allocator);
    json::setMember(entry, "count", count, allocator);
    json::setMember(entry, "updatedOn", today, allocator);
  }
  // Compares the dates as text, in descending order, so entries without a date go last.
  auto newer = [](const json::Value& left, const json::Value& right) {
    return json::stringMember(left, "updatedOn") > json::stringMember(right, "updatedOn");
  };
  // Sorting comes before the cut, so the entries lost beyond the limit are those with the lowest
  // dates. A stable sort is needed to keep equal dates in their order.
  std::stable_sort(entries.begin(), entries.end(), newer);
  json::Value list(rapidjson::kArrayType);
  for (std::size_t index = 0; index < entries.size() && index < kMaxLearned; ++index)
    list.PushBack(entries[index], allocator);
  return list;
}

json::Value cleanLearnedCategories(const json::Value& learned, json::Allocator& allocator) {
  json::Value list(rapidjson::kArrayType);
  for (const json::Value* entry : keptEntries(learned)) {
    // Cuts in stored order without sorting, so the list must already be newest first for the
    // newest entries to survive.
    if (list.Size() == kMaxLearned) break;
    list.PushBack(json::deepCopy(*entry, allocator), allocator);
  }
  return list;
}

} // namespace quorrel
