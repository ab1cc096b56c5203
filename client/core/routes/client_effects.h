// The effects that run while the client is open: the start and navigation events of the
// activity log, and the settings the client writes by itself (silently: a failed write is
// ignored and tried again on a later run).
#pragma once

#include "client/core/json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorrel::operations {
class ActivityLog;
class FinanceData;
} // namespace quorrel::operations

namespace quorrel::routes {

class SettingsWriter;

class ClientEffects {
public:
  ClientEffects(SettingsWriter& settings, operations::ActivityLog& activity)
      : settings_(settings), activity_(activity) {}

  // `lifecycle`/`app-start`, once per start.
  void recordStart();
  // `nav`/`route-change` with the path.
  void recordNavigation(std::string_view path);

  // Runs on every navigation and whenever the household changes: completes set-up when data
  // already exists, sets the foreign currency the household uses, and records the day's visit
  // once per local calendar day (by the program's clock).
  void apply(std::string_view path, const operations::FinanceData& household);

  // Days between the previous visit and today's first, for the day's greeting; nothing before
  // that visit is recorded or when it is the first one.
  std::optional<std::int64_t> greetingGapDays() const { return greetingGapDays_; }

private:
  void completeSetup(const operations::FinanceData& household);
  void adoptForeignCurrency(const operations::FinanceData& household);
  void recordActiveDay(std::string_view path, const operations::FinanceData& household);

  SettingsWriter& settings_;
  operations::ActivityLog& activity_;
  bool started_ = false;
  bool completionWritten_ = false;
  std::string foreignCurrencyWritten_;
  // The household last read for its currencies: every entry is read, so once per change.
  std::shared_ptr<const json::Document> currenciesReadIn_;
  std::string activeDayRecorded_; // the day whose visit is stored
  std::string greetingDay_;       // the day greetingGapDays_ belongs to
  std::optional<std::int64_t> greetingGapDays_;
};

} // namespace quorrel::routes
