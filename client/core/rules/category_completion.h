// Completing the household's category lists after data came in from elsewhere (a merge or a
// restore), so every category in use can be picked again.
#pragma once

#include "client/core/json.h"

namespace quorrel {

// Appends to `settings.categories` every category of a payment, split part or outgoing bill, and
// to `settings.incomeCategories` every category of an income or incoming bill, that the list lacks;
// in order of first use, after the existing names. Empty names and Other names are never added;
// reserved names are not added to the spending list, and only `atm` and `untracked` are kept out
// of the income list. A list that is not a list is left alone. True when a list grew.
bool completeCategoryLists(json::Value& document, json::Allocator& allocator);

} // namespace quorrel
