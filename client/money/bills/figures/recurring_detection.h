// Recurring charges found in the payment history: subscriptions the household pays without a
// scheduled entry for them.
#pragma once

#include "client/core/bills/frequency.h"
#include "client/core/json.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::bills {

struct DetectedCharge {
  std::string date;
  double amount = 0; // home value
};

struct RecurringCandidate {
  std::string fingerprint; // normalised payee, "::", frequency value
  std::string payee;       // the last payment's payee, trimmed
  Frequency frequency = Frequency::Monthly;
  double amount = 0;    // median of the home values
  std::string category; // the most frequent canonical category, newest first on a tie
  int count = 0;
  std::string nextDate;
  int dayOfMonth = 1; // of the next date
  std::string lastDate;
  std::vector<DetectedCharge> charges; // oldest first
  // The charges differ in cents or the amount has cents: the amount is shown with "~".
  bool approximate = false;
};

struct DetectionInputs {
  const json::Value& transactions;
  const json::Value& bills;
  const json::Value& settings; // `dismissedRecurring`
  const display::CurrencyConverter& converter;
  std::string_view today;
};

// Payments that are not ATM withdrawals, not hidden and have a payee, from 18 months before today
// to today, grouped by normalised payee. A group becomes a candidate when it has at least three
// payments, no active bill has its name, every home value lies within 25 % of the median (above
// 0), and the gaps between payments are regular: their median g is above 0 and the median of
// their distances from g is at most 40 % of g. The frequency follows g (under 10 days weekly,
// 21 biweekly, 60 monthly, 135 quarterly, 273 semiannual, else yearly); dismissed fingerprints
// are left out. Sorted by amount (highest first), then count (highest first), then fingerprint.
std::vector<RecurringCandidate> detectRecurring(const DetectionInputs& inputs);

// The median; an even count takes the mean of the two middle values. 0 for none.
double median(std::vector<double> values);

} // namespace quorrel::bills
