// Group and category edits as settings patches.
#include "client/money/categories/category_editor.h"

#include "client/core/document.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/category_groups.h"

#include <algorithm>

namespace quorrel::categories {
namespace {

// Each edit reads the household's settings, builds full replacements for the lists it touches and
// returns them as a patch, leaving the settings it was given unchanged. Group edits take the
// current members from groupList and pass the new ones through groupsWith, which rebuilds the
// whole map; adding or deleting a category also writes the kind's own name list. Both kinds share
// the one group map, so removing a group or deleting a category looks at the other kind's names
// before anything is dropped. An EditorChange with neither patch nor refusal means there is
// nothing to send.
CategoryKind otherKind(CategoryKind kind) {
  return kind == CategoryKind::Spending ? CategoryKind::Income : CategoryKind::Spending;
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Group lists hold canonical names; a kind holds a group member when one of its names folds to it.
bool kindHolds(const std::vector<std::string>& names, std::string_view member) {
  // Only the kind's names are folded; `member` is compared as it stands, so it must already be
  // canonical.
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& name) { return baseCategory(name) == member; });
}

// Anything but an array gives an empty list, and elements that are not strings are skipped, so a
// list rewritten from this result loses them too.
std::vector<std::string> members(const json::Value& list) {
  std::vector<std::string> names;
  if (list.IsArray())
    for (const json::Value& name : list.GetArray())
      if (name.IsString()) names.emplace_back(json::asStringView(name));
  return names;
}

// An empty object stands in for a missing map, which lets the callers iterate or look up without a
// check of their own.
const json::Value& groupMap(const json::Value& settings) {
  const json::Value* groups = json::objectMember(settings, "categoryGroups");
  return groups ? *groups : json::emptyObject();
}

// The strings are copied into `allocator`, because the vectors passed in are locals that end
// before the patch is used.
json::Value textList(const std::vector<std::string>& names, json::Allocator& allocator) {
  json::Value list(rapidjson::kArrayType);
  for (const std::string& name : names)
    list.PushBack(json::Value(name.c_str(), static_cast<json::SizeType>(name.size()), allocator),
                  allocator);
  return list;
}

// The group map with one group's list replaced (`names` empty: the group removed), the order of
// the other groups kept and a new group last.
json::Value groupsWith(const json::Value& settings, std::string_view group,
                       const std::vector<std::string>& names, json::Allocator& allocator) {
  json::Value groups(rapidjson::kObjectType);
  bool placed = false;
  auto put = [&](std::string_view name, json::Value list) {
    groups.AddMember(json::Value(name.data(), static_cast<json::SizeType>(name.size()), allocator),
                     std::move(list), allocator);
  };
  for (const auto& member : groupMap(settings).GetObject()) {
    const std::string_view name = json::asStringView(member.name);
    if (name != group) {
      // The value is copied with the patch's allocator, since the patch outlives this call and
      // must not share storage with the settings.
      put(name, json::Value(member.value, allocator));
    } else if (!placed) {
      // Should the key occur twice in the map, the new list takes the first place and the later
      // copies are left out.
      placed = true;
      if (!names.empty()) put(name, textList(names, allocator));
    }
  }
  // Reached with `placed` still false only when the map lacks the group. With groups a and b
  // stored, writing [x] to c gives a, b, c; writing an empty list to c adds nothing.
  if (!placed && !names.empty()) put(group, textList(names, allocator));
  return groups;
}

// An unknown group and a stored empty one both come back as an empty list; removeGroup, which has
// to tell them apart, looks the key up itself.
std::vector<std::string> groupList(const json::Value& settings, std::string_view group) {
  const json::Value* list = json::member(groupMap(settings), group);
  return list ? members(*list) : std::vector<std::string>();
}

EditorChange groupsPatch(const json::Value& settings, std::string_view group,
                         const std::vector<std::string>& names) {
  // The patch carries the whole map rather than the one changed group, so a removed group shows as
  // an absent key. Every value in it must come from this document's own allocator, which moves out
  // together with it.
  json::Document patch(rapidjson::kObjectType);
  auto& allocator = patch.GetAllocator();
  patch.AddMember("categoryGroups", groupsWith(settings, group, names, allocator), allocator);
  return {std::move(patch), {}};
}

} // namespace

std::string_view categoryListKey(CategoryKind kind) {
  return kind == CategoryKind::Spending ? "categories" : "incomeCategories";
}

std::string_view categoryNoun(CategoryKind kind) {
  return kind == CategoryKind::Spending ? "category" : "income source";
}

std::vector<std::string> categoryNames(const json::Value& settings, CategoryKind kind) {
  const json::Value* list = json::arrayMember(settings, categoryListKey(kind));
  return list ? members(*list) : std::vector<std::string>();
}

// addCategory applies this before its reserved-name and duplicate checks, so " Rent " is compared
// and stored as "rent".
std::string editorName(std::string_view typed) {
  return jsLowerCase(jsTrim(typed));
}

std::vector<EditorGroup> editorGroups(const json::Value& settings, CategoryKind kind,
                                      std::span<const std::string> added) {
  const std::vector<std::string> names = categoryNames(settings, kind);
  std::vector<EditorGroup> shown;
  for (const auto& member : groupMap(settings).GetObject()) {
    EditorGroup group{std::string(json::asStringView(member.name)), 0};
    // The count runs over the group's entries, so two names of this kind that fold to the same
    // entry count once.
    for (const std::string& listed : members(member.value))
      if (kindHolds(names, listed)) ++group.count;
    if (group.count > 0 || std::find(added.begin(), added.end(), group.name) != added.end())
      shown.push_back(std::move(group));
  }
  // `shown` grows inside this loop, so a name repeated in `added` gives one row: "trips" twice
  // yields a single "trips" with count 0. Names that the map already holds were placed by the loop
  // above, in map order.
  for (const std::string& name : added) {
    const bool listed = std::any_of(shown.begin(), shown.end(),
                                    [&](const EditorGroup& group) { return group.name == name; });
    if (!listed && !name.empty()) shown.push_back({name, 0});
  }
  return shown;
}

bool groupHolds(const json::Value& settings, std::string_view group, std::string_view category) {
  return contains(groupList(settings, group), baseCategory(category));
}

EditorChange toggleCategoryInGroup(const json::Value& settings, std::string_view group,
                                   std::string_view category) {
  if (group.empty() || category.empty()) return {};
  // Group lists hold canonical names, so the category is folded before it is searched for, removed
  // or appended.
  const std::string canonical(baseCategory(category));
  std::vector<std::string> names = groupList(settings, group);
  if (const auto found = std::find(names.begin(), names.end(), canonical); found != names.end())
    names.erase(found);
  else
    names.push_back(canonical);
  // Taking out the last member leaves `names` empty, and groupsWith then drops the group from the
  // map.
  return groupsPatch(settings, group, names);
}

EditorChange removeGroup(const json::Value& settings, CategoryKind kind, std::string_view group) {
  // Without this check an unknown group would still produce a patch, one that repeats the map as
  // it is.
  if (!json::member(groupMap(settings), group)) return {};
  const std::vector<std::string> own = categoryNames(settings, kind);
  const std::vector<std::string> others = categoryNames(settings, otherKind(kind));
  std::vector<std::string> kept;
  for (std::string& listed : groupList(settings, group))
    if (!kindHolds(own, listed)) kept.push_back(std::move(listed));
  // Entries that belong to neither kind do not keep a group alive. For spending, with rent a
  // spending category and salary an income source, [rent, salary] becomes [salary] and the group
  // stays; [rent, old], with old in neither list, leaves [old], which is cleared so that
  // groupsWith removes the group.
  if (std::none_of(kept.begin(), kept.end(),
                   [&](const std::string& listed) { return kindHolds(others, listed); }))
    kept.clear();
  return groupsPatch(settings, group, kept);
}

std::optional<std::string> reservedNameRefusal(CategoryKind kind, std::string_view name) {
  // Income tests its two names one by one because isReservedCategory also covers `interest`, which
  // an income source may use.
  const bool reserved = kind == CategoryKind::Spending
                            ? isReservedCategory(name)
                            : isAtmCategory(name) || isUntrackedCategory(name);
  if (!reserved) return std::nullopt;
  return "\"" + std::string(name) +
         "\" is reserved for the app's cash-withdrawal handling — pick a different name.";
}

EditorChange addCategory(const json::Value& settings, CategoryKind kind, std::string_view typed,
                         std::string_view selectedGroup) {
  const std::string name = editorName(typed);
  // Checked before the duplicate test, so a reserved name gets its message even when the list
  // already holds it.
  if (std::optional<std::string> refusal = reservedNameRefusal(kind, name))
    return {std::nullopt, std::move(*refusal)};
  std::vector<std::string> names = categoryNames(settings, kind);
  if (name.empty() || contains(names, name)) return {};
  names.push_back(name);
  json::Document patch(rapidjson::kObjectType);
  auto& allocator = patch.GetAllocator();
  patch.AddMember(json::Value(json::ref(categoryListKey(kind)), allocator),
                  textList(names, allocator), allocator);
  // With no group selected the patch leaves `categoryGroups` out altogether.
  if (!selectedGroup.empty()) {
    std::vector<std::string> listed = groupList(settings, selectedGroup);
    const std::string canonical(baseCategory(name));
    // Another spelling with the same canonical name may already have put it in the group; the
    // check prevents a second entry. `listed` is never empty after this line, so a group that
    // existed only in the editor's session becomes stored here.
    if (!contains(listed, canonical)) listed.push_back(canonical);
    patch.AddMember("categoryGroups", groupsWith(settings, selectedGroup, listed, allocator),
                    allocator);
  }
  return {std::move(patch), {}};
}

EditorChange deleteCategory(const json::Value& settings, CategoryKind kind,
                            std::string_view category) {
  std::vector<std::string> names = categoryNames(settings, kind);
  // The match is exact, with no trimming or folding, so callers pass the name as it is stored.
  const auto found = std::find(names.begin(), names.end(), category);
  if (found == names.end()) return {};
  names.erase(found);
  json::Document patch(rapidjson::kObjectType);
  auto& allocator = patch.GetAllocator();
  patch.AddMember(json::Value(json::ref(categoryListKey(kind)), allocator),
                  textList(names, allocator), allocator);
  // While the other kind still lists the same name, its group entries are needed there, and the
  // patch then changes the name list alone.
  if (!contains(categoryNames(settings, otherKind(kind)), category)) {
    json::Value groups(rapidjson::kObjectType);
    for (const auto& member : groupMap(settings).GetObject()) {
      std::vector<std::string> listed = members(member.value);
      std::erase(listed, std::string(category));
      // A group that loses its last entry is not written back. Deleting rent from home [rent] and
      // fun [dining, rent] leaves only fun [dining].
      if (!listed.empty())
        groups.AddMember(json::Value(member.name, allocator), textList(listed, allocator),
                         allocator);
    }
    patch.AddMember("categoryGroups", std::move(groups), allocator);
  }
  return {std::move(patch), {}};
}

std::vector<SharedCategory> categoriesInSeveralGroups(const json::Value& settings,
                                                      CategoryKind kind) {
  std::vector<SharedCategory> shared;
  const json::Value& groups = groupMap(settings);
  // The walk starts from this kind's names, so a group entry used by the other kind alone is never
  // reported.
  for (const std::string& name : categoryNames(settings, kind)) {
    std::vector<std::string> in = groupsOfCategory(groups, name);
    if (in.size() > 1) shared.push_back({name, std::move(in)});
  }
  return shared;
}

} // namespace quorrel::categories
