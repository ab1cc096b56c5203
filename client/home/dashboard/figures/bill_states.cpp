// The balance effects of counted bill occurrences.
#include "client/home/dashboard/figures/bill_states.h"

#include "client/core/bills/counted_occurrences.h"
#include "client/core/json_access.h"
#include "client/home/dashboard/figures/entry_fields.h"

namespace quorrel::dashboard {

std::vector<DatedEffect> countedBillEffects(const json::Value& bills, const BillPayments& payments,
                                            const json::Value& account, std::string_view today,
                                            double defaultRate) {
  std::vector<DatedEffect> effects;
  const std::string_view accountCurrency = json::stringMember(account, "currency");
  // The reference is not const because the loop moves each date out of its occurrence; the amount
  // and currency must be read from it as well, within the same pass.
  for (bills::CountedOccurrence& counted :
       bills::countedForAccount(bills, payments, account, today)) {
    // The entry has no rate or foreign amount, so a bill in another currency is converted with
    // defaultRate. An outgoing 50 at a default rate of 1.25 gives -40, and without a positive
    // default rate the effect is 0.
    EntryFields entry;
    entry.type = json::stringMember(*counted.bill, "direction") == "in" ? "income" : "payment";
    entry.amount = counted.amount;
    entry.currency = counted.currency;
    effects.push_back(
        {std::move(counted.date), effectOnAccount(entry, accountCurrency, defaultRate)});
  }
  return effects;
}

} // namespace quorrel::dashboard
