// The category and group editor as plain functions over the household's settings: which groups
// an editor shows, and the settings patch each change sends. One editor edits spending
// categories, one income sources; both share the one group map.
#pragma once

#include "client/core/json.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::categories {

enum class CategoryKind { Spending, Income };

// `categories` or `incomeCategories`.
std::string_view categoryListKey(CategoryKind kind);
// "category" or "income source", as the editor's messages name one.
std::string_view categoryNoun(CategoryKind kind);
// The kind's names as stored.
std::vector<std::string> categoryNames(const json::Value& settings, CategoryKind kind);
// A name as the editor stores it: trimmed and lower-cased.
std::string editorName(std::string_view typed);

struct EditorGroup {
  std::string name;
  std::size_t count = 0; // this kind's categories in it
};
// The groups holding at least one of this kind's categories, in the map's order, then the groups
// added in this session that the map does not hold yet (an empty group is not stored).
std::vector<EditorGroup> editorGroups(const json::Value& settings, CategoryKind kind,
                                      std::span<const std::string> added);

// The groups of the map that list the category's canonical name.
bool groupHolds(const json::Value& settings, std::string_view group, std::string_view category);

// A change for the settings operation, or the reason it is refused (and the form field at fault).
struct EditorChange {
  std::optional<json::Document> patch; // nothing when nothing changes
  std::string refusal;
};

// Tapping a category with a group selected: into the group when it is not there, else out of it.
EditorChange toggleCategoryInGroup(const json::Value& settings, std::string_view group,
                                   std::string_view category);
// This kind's categories leave the group; the group goes only when nothing of the other kind is
// left in it.
EditorChange removeGroup(const json::Value& settings, CategoryKind kind, std::string_view group);
// A new name is appended to the kind's list and, when a group is selected, to that group. A
// reserved name is refused; an empty or existing name changes nothing.
EditorChange addCategory(const json::Value& settings, CategoryKind kind, std::string_view typed,
                         std::string_view selectedGroup);
// Out of the list, and out of every group unless the other kind's list holds the same name
// (`other` is in both by default).
EditorChange deleteCategory(const json::Value& settings, CategoryKind kind,
                            std::string_view category);

// "\"{name}\" is reserved for the app's cash-withdrawal handling — pick a different name.", for
// the names the kind may not use (`atm`, `untracked`, and for spending `interest`); nothing for
// any other name.
std::optional<std::string> reservedNameRefusal(CategoryKind kind, std::string_view name);

struct SharedCategory {
  std::string category;
  std::vector<std::string> groups;
};
// This kind's categories listed in more than one group, in list order.
std::vector<SharedCategory> categoriesInSeveralGroups(const json::Value& settings,
                                                      CategoryKind kind);

} // namespace quorrel::categories
