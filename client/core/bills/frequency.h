// How often a bill comes back, and the names each frequency goes by.
#pragma once

#include "client/core/json.h"

#include <array>
#include <optional>
#include <string_view>

namespace quorrel::bills {

enum class Frequency { OneTime, Weekly, Biweekly, Monthly, Quarterly, Semiannual, Yearly };

// The six repeating frequencies, in the order forms list them.
inline constexpr std::array<Frequency, 6> kRepeating = {Frequency::Weekly,     Frequency::Biweekly,
                                                        Frequency::Monthly,    Frequency::Quarterly,
                                                        Frequency::Semiannual, Frequency::Yearly};

// The stored value ("weekly", …); empty for one-time.
std::string_view frequencyValue(Frequency frequency);
// A stored value read back; nothing for an unknown one.
std::optional<Frequency> frequencyFromValue(std::string_view value);
// A bill's frequency: one-time when `recurring` is false, a missing or unknown one is monthly.
Frequency frequencyOf(const json::Value& bill);

// "Every 2 weeks" in the form, "Bi-weekly" on the page's groups, "Biweekly" for detected charges.
std::string_view formLabel(Frequency frequency);
std::string_view groupLabel(Frequency frequency);
std::string_view detectionLabel(Frequency frequency);

// Days of a step (weekly, biweekly) or months of one (the others); both 0 for one-time.
struct FrequencyStep {
  int days = 0;
  int months = 0;
};
FrequencyStep stepOf(Frequency frequency);

int occurrencesPerYear(Frequency frequency);

} // namespace quorrel::bills
