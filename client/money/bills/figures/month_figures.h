// A month of scheduled entries in figures: what comes in, what goes out, and what is late.
#pragma once

#include "client/money/bills/figures/occurrence_list.h"

namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::bills {

struct LateOccurrence {
  Occurrence occurrence;
  int daysLate = 1; // whole days since the date, at least 1
};

// The figures of a month, or of any range of days.
struct MonthFigures {
  // Home values of the month's occurrences of active bills: skipped ones count 0 and recorded
  // amounts replace scheduled ones. Amounts in a currency without a rate count 0.
  double comingIn = 0;
  double goingOut = 0;
  // The month's occurrences whose status is overdue (never skipped ones): of outgoing bills in
  // `overdue`, of incoming ones in `expected`; in date order.
  std::vector<LateOccurrence> overdue;
  std::vector<LateOccurrence> expected;
  // Every occurrence of the month (skipped ones included), bill by bill.
  std::vector<Occurrence> occurrences;
};

// The figures of the range [from, to] counted on `today`; nothing when either end is not a date.
// `bills` and `payments` are the household's lists.
MonthFigures rangeFigures(const json::Value& bills, const json::Value& payments,
                          const display::CurrencyConverter& converter, std::string_view from,
                          std::string_view to, std::string_view today);

// The figures of a month (YYYY-MM).
MonthFigures monthFigures(const json::Value& bills, const json::Value& payments,
                          const display::CurrencyConverter& converter, std::string_view month,
                          std::string_view today);

// The home value of an amount in a currency on a date; 0 when no rate is known.
double homeValue(const display::CurrencyConverter& converter, double amount,
                 std::string_view currency, std::string_view date);

} // namespace quorrel::bills
