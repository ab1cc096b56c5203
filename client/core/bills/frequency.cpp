// Frequency values, labels and steps.
#include "client/core/bills/frequency.h"

#include "client/core/json_access.h"

namespace quorrel::bills {

// Turns each frequency into its stored value, display labels, step and yearly count, and reads the
// stored value back. frequencyOf is the way in from a bill: it settles on one frequency, which the
// other functions turn into text or numbers. The switches have no default case; one-time breaks
// out to the return after the switch, which gives an empty or zero answer, or "One-time" as the
// form label.
std::string_view frequencyValue(Frequency frequency) {
  switch (frequency) {
  case Frequency::Weekly:
    return "weekly";
  case Frequency::Biweekly:
    return "biweekly";
  case Frequency::Monthly:
    return "monthly";
  case Frequency::Quarterly:
    return "quarterly";
  case Frequency::Semiannual:
    return "semiannual";
  case Frequency::Yearly:
    return "yearly";
  case Frequency::OneTime:
    break;
  }
  return {};
}

std::optional<Frequency> frequencyFromValue(std::string_view value) {
  // Searches the repeating values alone, so one-time can never be read back from stored text.
  for (Frequency frequency : kRepeating)
    if (frequencyValue(frequency) == value) return frequency;
  return std::nullopt;
}

Frequency frequencyOf(const json::Value& bill) {
  const json::Value* recurring = json::member(bill, "recurring");
  // An explicit false wins over a stored frequency: a bill with `recurring` false and "weekly" is
  // one-time.
  if (recurring && recurring->IsFalse()) return Frequency::OneTime;
  return frequencyFromValue(json::stringMember(bill, "frequency")).value_or(Frequency::Monthly);
}

std::string_view formLabel(Frequency frequency) {
  switch (frequency) {
  case Frequency::Weekly:
    return "Weekly";
  case Frequency::Biweekly:
    return "Every 2 weeks";
  case Frequency::Monthly:
    return "Monthly";
  case Frequency::Quarterly:
    return "Quarterly";
  case Frequency::Semiannual:
    return "Every 6 months";
  case Frequency::Yearly:
    return "Yearly";
  case Frequency::OneTime:
    break;
  }
  return "One-time";
}

std::string_view groupLabel(Frequency frequency) {
  return frequency == Frequency::Biweekly ? "Bi-weekly" : formLabel(frequency);
}

std::string_view detectionLabel(Frequency frequency) {
  if (frequency == Frequency::Biweekly) return "Biweekly";
  if (frequency == Frequency::Semiannual) return "Semiannual";
  return formLabel(frequency);
}

// A repeating frequency has exactly one number above zero. stepFromStart tests days to choose its
// way of stepping and divides by the number in use, so one-time has to be handled before it.
FrequencyStep stepOf(Frequency frequency) {
  switch (frequency) {
  case Frequency::Weekly:
    return {7, 0};
  case Frequency::Biweekly:
    return {14, 0};
  case Frequency::Monthly:
    return {0, 1};
  case Frequency::Quarterly:
    return {0, 3};
  case Frequency::Semiannual:
    return {0, 6};
  case Frequency::Yearly:
    return {0, 12};
  case Frequency::OneTime:
    break;
  }
  return {};
}

int occurrencesPerYear(Frequency frequency) {
  switch (frequency) {
  case Frequency::Weekly:
    return 52;
  case Frequency::Biweekly:
    return 26;
  case Frequency::Monthly:
    return 12;
  case Frequency::Quarterly:
    return 4;
  case Frequency::Semiannual:
    return 2;
  case Frequency::Yearly:
    return 1;
  case Frequency::OneTime:
    break;
  }
  return 0;
}

} // namespace quorrel::bills
