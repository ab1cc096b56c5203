// The three key figures of the home dashboard, in the order the page shows them.
#pragma once

#include <string_view>

namespace quorrel::dashboard {

enum class KeyFigureId { Cash, Spent, Worth };

// "cash", "spent", "worth".
std::string_view keyFigureName(KeyFigureId id);

} // namespace quorrel::dashboard
