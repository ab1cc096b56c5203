// Incoming bills received in a month, counted once: an occurrence whose record links its own
// entry is already income.
#include "client/money/budgets/figures/received_income.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/home/dashboard/figures/entry_fields.h"
#include "client/money/bills/figures/occurrence_list.h"

namespace quorrel::budgets {
namespace {

// Adds up incoming bill occurrences that count as paid, in total, by category and by month. Those
// whose payment names a transaction are passed over, so that `incomeSources` can add these sums to
// the ledger's entries without counting them twice.
bool linksAnEntry(const bills::Occurrence& occurrence) {
  return occurrence.payment && !json::stringMember(*occurrence.payment, "transactionId").empty();
}

} // namespace

ReceivedIncome receivedIncome(const std::vector<bills::Occurrence>& occurrences,
                              const std::function<double(const bills::Occurrence&)>& homeValue) {
  ReceivedIncome received;
  for (const bills::Occurrence& occurrence : occurrences) {
    if (!occurrence.income || !occurrence.countsPaid || !occurrence.bill ||
        linksAnEntry(occurrence))
      continue;
    // A date without a readable month is dropped before any sum, which keeps the total equal to
    // the months together.
    const std::optional<int> month = monthKeyNumber(std::string_view(occurrence.date).substr(0, 7));
    if (!month) continue;
    const double amount = homeValue(occurrence);
    received.total += amount;
    // The ledger files income under `baseCategory` too, so the keys of both line up.
    received
        .byCategory[std::string(baseCategory(json::stringMember(*occurrence.bill, "category")))] +=
        amount;
    received.byMonth[*month] += amount;
  }
  return received;
}

} // namespace quorrel::budgets
