// The latest entries come from the ledger scan; this adds what the page shows without them.
#include "client/home/dashboard/figures/recent_activity.h"

#include "client/home/dashboard/figures/ledger_scan.h"

namespace quorrel::dashboard {

RecentActivity recentActivity(const LedgerScan& scan) {
  RecentActivity activity{scan.newest, {}};
  if (activity.entries.empty()) activity.emptyText = kNoTransactionsText;
  return activity;
}

} // namespace quorrel::dashboard
