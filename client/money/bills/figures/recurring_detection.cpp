// Grouping payments by payee and testing each group for a steady amount and rhythm. Payees repeat
// across the history, so each spelling is normalised once.
#include "client/money/bills/figures/recurring_detection.h"

#include "client/core/dates.h"
#include "client/core/document.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/payees.h"
#include "client/home/display/currency_conversion.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace quorrel::bills {
namespace {

constexpr int kHistoryMonths = 18;
constexpr int kLeastPayments = 3;
constexpr double kAmountTolerance = 0.25;
constexpr double kGapTolerance = 0.4;
constexpr int kNextDateSteps = 1000;

struct PayeeGroup {
  std::vector<const json::Value*> payments;
};

Frequency frequencyOfGap(double gap) {
  if (gap < 10) return Frequency::Weekly;
  if (gap < 21) return Frequency::Biweekly;
  if (gap < 60) return Frequency::Monthly;
  if (gap < 135) return Frequency::Quarterly;
  if (gap < 273) return Frequency::Semiannual;
  return Frequency::Yearly;
}

std::string stepDate(std::string_view last, Frequency frequency, int steps) {
  const FrequencyStep step = stepOf(frequency);
  if (step.days > 0) return addDays(last, std::int64_t{steps} * step.days);
  return addMonthsClamped(last, steps * step.months);
}

std::string nextDateAfter(std::string_view last, Frequency frequency, std::string_view today) {
  std::string next(last);
  for (int steps = 1; steps <= kNextDateSteps && next < today; ++steps)
    next = stepDate(last, frequency, steps);
  return next;
}

// The most frequent canonical category; a tie goes to the one met first from the newest payment.
std::string commonCategory(const std::vector<const json::Value*>& payments) {
  std::vector<std::pair<std::string, int>> counts;
  for (auto payment = payments.rbegin(); payment != payments.rend(); ++payment) {
    const std::string category(baseCategory(json::stringMember(**payment, "category")));
    auto found = std::find_if(counts.begin(), counts.end(),
                              [&](const auto& entry) { return entry.first == category; });
    if (found == counts.end())
      counts.emplace_back(category, 1);
    else
      ++found->second;
  }
  const auto best =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  return best == counts.end() ? std::string() : best->first;
}

bool hasCents(double amount) {
  return std::fabs(std::round(amount * 100) - std::round(amount) * 100) > 0.5;
}

std::unordered_set<std::string> dismissedOf(const json::Value& settings) {
  std::unordered_set<std::string> dismissed;
  if (const json::Value* list = json::arrayMember(settings, "dismissedRecurring"))
    for (const json::Value& entry : list->GetArray())
      if (entry.IsString()) dismissed.emplace(json::asStringView(entry));
  return dismissed;
}

std::unordered_set<std::string> activeBillNames(const json::Value& bills) {
  std::unordered_set<std::string> names;
  if (!bills.IsArray()) return names;
  for (const json::Value& bill : bills.GetArray()) {
    const json::Value* active = json::member(bill, "active");
    if (bill.IsObject() && !(active && active->IsFalse()))
      names.insert(payeeKey(json::stringMember(bill, "name")));
  }
  return names;
}

std::optional<RecurringCandidate> candidateOf(const std::string& key, PayeeGroup& group,
                                              const DetectionInputs& inputs) {
  auto& payments = group.payments;
  std::stable_sort(payments.begin(), payments.end(), [](const auto* a, const auto* b) {
    return json::stringMember(*a, "date") < json::stringMember(*b, "date");
  });
  std::vector<double> values;
  values.reserve(payments.size());
  for (const json::Value* payment : payments)
    values.push_back(inputs.converter.toHome(display::moneyRecordOf(*payment)).amount);
  const double middle = median(values);
  if (!(middle > 0)) return std::nullopt;
  for (double value : values)
    if (std::fabs(value - middle) > kAmountTolerance * middle) return std::nullopt;

  std::vector<double> gaps;
  for (std::size_t index = 1; index < payments.size(); ++index)
    gaps.push_back(static_cast<double>(daysBetween(json::stringMember(*payments[index - 1], "date"),
                                                   json::stringMember(*payments[index], "date"))));
  const double gap = median(gaps);
  if (!(gap > 0)) return std::nullopt;
  std::vector<double> deviations;
  for (double each : gaps)
    deviations.push_back(std::fabs(each - gap));
  if (median(deviations) > kGapTolerance * gap) return std::nullopt;

  RecurringCandidate candidate;
  candidate.frequency = frequencyOfGap(gap);
  candidate.fingerprint = key + "::" + std::string(frequencyValue(candidate.frequency));
  const json::Value& last = *payments.back();
  candidate.payee = jsTrim(json::stringMember(last, "payee"));
  candidate.amount = middle;
  candidate.category = commonCategory(payments);
  candidate.count = static_cast<int>(payments.size());
  candidate.lastDate = std::string(json::stringMember(last, "date"));
  candidate.nextDate = nextDateAfter(candidate.lastDate, candidate.frequency, inputs.today);
  candidate.dayOfMonth = parseDate(candidate.nextDate)->day;
  bool differ = false;
  for (std::size_t index = 0; index < payments.size(); ++index) {
    candidate.charges.push_back(
        {std::string(json::stringMember(*payments[index], "date")), values[index]});
    differ |= std::round(values[index] * 100) != std::round(values[0] * 100);
  }
  candidate.approximate = differ || hasCents(middle);
  return candidate;
}

} // namespace

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  const std::size_t half = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + half, values.end());
  const double upper = values[half];
  if (values.size() % 2 == 1) return upper;
  const double lower = *std::max_element(values.begin(), values.begin() + half);
  return (lower + upper) / 2;
}

std::vector<RecurringCandidate> detectRecurring(const DetectionInputs& inputs) {
  std::vector<RecurringCandidate> candidates;
  if (!inputs.transactions.IsArray() || !isValidDate(inputs.today)) return candidates;
  const std::string since = addMonthsClamped(inputs.today, -kHistoryMonths);

  // Each payee spelling is normalised once; groups keep the order they were first met in.
  std::unordered_map<std::string_view, std::size_t> groupOfSpelling;
  std::unordered_map<std::string, std::size_t> groupOfKey;
  std::vector<std::pair<std::string, PayeeGroup>> groups;
  for (const json::Value& entry : inputs.transactions.GetArray()) {
    if (json::stringMember(entry, "type") != "payment") continue;
    const std::string_view date = json::stringMember(entry, "date");
    if (date < since || date > inputs.today || !isValidDate(date)) continue;
    if (json::isTrue(entry, "hidden") || isAtmCategory(json::stringMember(entry, "category")))
      continue;
    const std::string_view payee = json::stringMember(entry, "payee");
    if (payee.empty()) continue;
    auto spelling = groupOfSpelling.find(payee);
    if (spelling == groupOfSpelling.end()) {
      std::string key = payeeKey(payee);
      if (key.empty()) {
        groupOfSpelling.emplace(payee, SIZE_MAX);
        continue;
      }
      auto [byKey, added] = groupOfKey.emplace(key, groups.size());
      if (added) groups.emplace_back(std::move(key), PayeeGroup{});
      spelling = groupOfSpelling.emplace(payee, byKey->second).first;
    }
    if (spelling->second == SIZE_MAX) continue;
    groups[spelling->second].second.payments.push_back(&entry);
  }

  const std::unordered_set<std::string> billNames = activeBillNames(inputs.bills);
  const std::unordered_set<std::string> dismissed = dismissedOf(inputs.settings);
  for (auto& [key, group] : groups) {
    if (group.payments.size() < static_cast<std::size_t>(kLeastPayments)) continue;
    if (billNames.contains(key)) continue;
    std::optional<RecurringCandidate> candidate = candidateOf(key, group, inputs);
    if (!candidate || dismissed.contains(candidate->fingerprint)) continue;
    candidates.push_back(std::move(*candidate));
  }
  std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
    if (a.amount != b.amount) return a.amount > b.amount;
    if (a.count != b.count) return a.count > b.count;
    return a.fingerprint < b.fingerprint;
  });
  return candidates;
}

} // namespace quorrel::bills
