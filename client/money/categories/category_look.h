// How a category and an entry look in every list and form: the icon, and the colour tokens that
// client/web/static/categories.css defines for the light and dark themes.
#pragma once

#include "client/core/json.h"
#include "client/web/view_data.h"

#include <string>
#include <string_view>

namespace quorrel::categories {

// `--color-cat-` and the category's canonical name for groceries, rent, utilities, transport,
// gas, dining, health, atm, untracked and other; `--color-cat-other` for every other category.
std::string categoryColorToken(std::string_view category);
// The same token with `-soft` appended: the tinted background behind the icon.
std::string categorySoftColorToken(std::string_view category);

// The colour of a group's slot: `--color-cat-slot-1` to `-7` for the first seven groups of the
// group map, `--color-cat-slot-other` for later groups and for no group.
std::string groupSlotColorToken(const json::Value& groups, std::string_view group);

// An entry's icon in a list, with the colour it is drawn in (a CSS `var(…)`): an income shows
// `banknote` in the colour of money coming in; a transfer or a withdrawal `currency-exchange` in
// the withdrawal colour; a category with an icon shows it in the colour of the entry's group
// slot; anything else `receipt` in the slot-other colour.
struct EntryLook {
  std::string_view icon;
  std::string color;
};
EntryLook entryLook(const json::Value& entry, const json::Value& groups);

// A category's icon in a round chip of its own colour; empty for a category without an icon.
web::Html categoryChip(std::string_view category);
// An entry's icon in a round chip of its look's colour.
web::Html entryChip(const EntryLook& look);

} // namespace quorrel::categories
