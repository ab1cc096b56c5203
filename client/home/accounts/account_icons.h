// The accounts page's drawings: one per account kind, and the few its actions need.
#pragma once

#include "client/web/view_data.h"

#include <string_view>

namespace quorrel::accounts {

// The kind's drawing (bank, savings, brokerage, card, loan, cash, other, asset); any other name
// falls back to the app's icons (icons.h).
web::Html accountIconSvg(std::string_view name);

} // namespace quorrel::accounts
