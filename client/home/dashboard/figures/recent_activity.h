// The dashboard's latest entries.
#pragma once

#include "client/core/json.h"

#include <string_view>
#include <vector>

namespace quorrel::dashboard {

struct LedgerScan;

inline constexpr std::string_view kRecentActivityTitle = "Recent activity";
inline constexpr std::string_view kRecentActivityLink = "/find";
inline constexpr std::string_view kNoTransactionsText =
    "No transactions yet — add your first one above.";

struct RecentActivity {
  // The eight most recently created transactions (by `createdAt`), newest first; they point into
  // the household.
  std::vector<const json::Value*> entries;
  // kNoTransactionsText when there are none, else empty.
  std::string_view emptyText;
};

RecentActivity recentActivity(const LedgerScan& scan);

} // namespace quorrel::dashboard
