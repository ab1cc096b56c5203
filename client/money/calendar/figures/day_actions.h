// What the day sheet's buttons send: deleting an entry, and skipping or marking an occurrence.
#pragma once

#include "client/core/json.h"
#include "client/money/calendar/figures/calendar_event.h"

#include <string>
#include <string_view>

namespace quorrel::calendar {

struct Operation {
  std::string path; // the operation's resource, /api/...
  json::Document payload{rapidjson::kObjectType};
};

// A transaction goes through the transactions' `delete`, a transfer through the accounts'
// `deleteTransfer`. Bill occurrences are not deleted (they are skipped): kind Bill is refused
// with std::invalid_argument.
Operation deleteOperation(EventKind kind, std::string_view id);

enum class OccurrenceMark { Paid, Unpaid, Skipped };

// `setOccurrence` for one occurrence: paid on its own date, unpaid, or skipped.
Operation markOperation(std::string_view billId, std::string_view date, OccurrenceMark mark);

} // namespace quorrel::calendar
