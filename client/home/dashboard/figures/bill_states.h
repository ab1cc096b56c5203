// What counted bill occurrences add to an account's balance, as the dashboard's ledgers read it,
// over the bills module's occurrences and counting.
#pragma once

#include "client/core/bills/payment_index.h"
#include "client/core/json.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::dashboard {

using BillPayments = bills::PaymentIndex;

struct DatedEffect {
  std::string date;
  double effect = 0; // in the account's currency
};

// The counted occurrences of the account's bills (bills::countedForAccount), each as the signed
// effect of its balance entry in the account's currency: income for a bill of direction `in`,
// else a payment, of the recorded amount (else the scheduled one) in the recorded currency (else
// the bill's).
std::vector<DatedEffect> countedBillEffects(const json::Value& bills, const BillPayments& payments,
                                            const json::Value& account, std::string_view today,
                                            double defaultRate);

} // namespace quorrel::dashboard
