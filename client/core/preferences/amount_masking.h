// Hiding money from anyone looking at the screen: the mask, and amounts inside trade notes.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::display {

// Whether money values are hidden: the person's own choice, or the app lock covering the screen.
enum class Masking { Off, On };

inline constexpr std::string_view kMaskedAmount = "••••";

// A trade entry's note ("Bought 10 ACME at 12.50") with every number written with exactly two
// decimals ("12.50", "1,250.00") replaced by the mask, so share counts stay readable. Notes that
// do not start with "Bought " or "Sold ", and every note while masking is off, come back as they
// are.
std::string maskTradeNote(std::string_view note, Masking masking);

} // namespace quorrel::display
