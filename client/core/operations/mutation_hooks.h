// What else hears of a successful mutation: the activity log records an event, and the sync
// scheduler learns that the document changed. Both do nothing until those features land.
#pragma once

#include "client/core/json.h"

#include <string>
#include <string_view>

namespace quorrel::operations {

class ActivityLog {
public:
  virtual ~ActivityLog() = default;
  // `code`: txn-create, txn-update, txn-delete, bill-write, settings-write, account-write or
  // goal-write.
  virtual void recordMutation(std::string_view code) = 0;
  // Any other event: `lifecycle`/`app-start` once per start, `nav`/`route-change` with the path
  // on every navigation. Does nothing until the log records such events.
  virtual void recordEvent(std::string_view /*kind*/, std::string_view /*code*/,
                           std::string_view /*route*/) {}
};

class SyncNotifier {
public:
  virtual ~SyncNotifier() = default;
  virtual void notifyMutation() = 0;
};

class NoActivityLog final : public ActivityLog {
public:
  void recordMutation(std::string_view) override {}
};

class NoSync final : public SyncNotifier {
public:
  void notifyMutation() override {}
};

// The activity code of a mutation of the resource with that payload; empty for a resource
// outside the table.
std::string activityCode(std::string_view resource, const json::Value& payload);

} // namespace quorrel::operations
