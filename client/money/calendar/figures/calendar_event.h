// One entry of the calendar: a transaction, a transfer or a bill occurrence, as its day shows it.
#pragma once

#include "client/core/bills/occurrence_counting.h"
#include "client/core/json.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::calendar {

enum class EventKind { Bill, Transfer, Transaction };
enum class Direction { In, Out, Neutral };

std::string_view kindName(EventKind kind);
std::string_view directionName(Direction direction);

struct CalendarEvent {
  EventKind kind = EventKind::Transaction;
  std::string id; // bills: `bill-{bill id}-{date}`
  std::string date;
  std::string_view typeId; // cash, card, withdraw, bill, income, untracked
  std::string category;    // canonical
  Direction direction = Direction::Out;
  // Signed home value counted in the day's net: a withdrawal 0, a transfer minus its fee.
  double amountHome = 0;
  double amount = 0; // in `currency`, as entered (a transfer's amount, not its fee)
  std::string_view currency;
  double feeHome = 0;                  // a transfer's fee in the home currency
  std::string label;                   // the payee, the bill's name, or "from → to"
  std::vector<std::string> categories; // one per split part, else the category
  std::vector<std::string> groups;     // one per part; the first part takes the entry's group
  std::vector<std::string_view> tags;
  std::vector<std::string_view> accounts; // a transfer's source and destination
  bills::DisplayStatus status = bills::DisplayStatus::Recurring; // bills only
  bool estimate = false;                                         // bills only
  std::string search;                  // lower-cased text the search box is matched against
  const json::Value* record = nullptr; // the transaction, transfer or bill
};

} // namespace quorrel::calendar
