// The person's choice of currency for showing money.
#pragma once

namespace quorrel::display {

// The home currency, or the household's foreign currency when it has one.
enum class DisplayCurrencyMode { Home, Foreign };

} // namespace quorrel::display
