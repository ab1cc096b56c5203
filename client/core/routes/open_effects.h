// The settings the client writes by itself while it is open, as pure decisions over the
// household: completing set-up when data already exists, the foreign currency the household
// already uses, and the day's visit with its streak.
#pragma once

#include "client/core/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::routes {

// {setupComplete, themeChosen, walkthroughSeen: true} when the person's `setupComplete` is not
// true but the household counts as set up (it holds data); nothing otherwise.
std::optional<json::Document> automaticCompletionPatch(const operations::FinanceData& household);

// With no foreign currency set: the one currency other than the home currency that the
// household's transactions, transfers (sent and received side) and accounts use, when there is
// exactly one and it is a known code. Inactive cash accounts do not count: they are what an
// earlier foreign currency left behind, not use. Nothing otherwise.
std::optional<std::string> foreignCurrencyByUse(const operations::FinanceData& household);

// A visit on a day after `lastActiveOn` (or the first one recorded).
struct ActiveDay {
  std::optional<std::int64_t> gapDays; // days since `lastActiveOn`; nothing on the first visit
  std::int64_t loginStreak = 1;        // the previous streak plus one after a gap of one day
  std::string today;

  // {lastActiveOn: today, loginStreak}.
  json::Document patch() const;
};

// The day's visit, or nothing when `lastActiveOn` is already today (or later).
std::optional<ActiveDay> activeDay(const json::Value& settings, std::string_view today);

// Visits count after set-up, outside public and wizard routes.
bool countsAsActiveDay(std::string_view path, const operations::FinanceData& household);

} // namespace quorrel::routes
