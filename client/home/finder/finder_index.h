// The feature finder's index: every page, tab, sheet and setting of the app, once.
#pragma once

#include "client/home/finder/finder_entry.h"

#include <span>
#include <string_view>

namespace quorrel::finder {

// The 84 entries, by section.
std::span<const FinderEntry> finderIndex();

// The entry of that id; nullptr for none.
const FinderEntry* findEntry(std::string_view id);

// Shown before anything is typed, in this order.
std::span<const std::string_view> commonPlaceIds();

} // namespace quorrel::finder
