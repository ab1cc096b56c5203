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

// Looks for payees that are paid a steady amount at a steady interval. detectRecurring reads each
// transaction through readPayment, files it under its normalised payee, and passes every group
// that is large enough and has no matching active bill to candidateOf. That function tests amounts
// and gaps against their medians and builds the candidate, or returns nothing. Until then the
// payments hold views into the transactions document, which must stay alive during the call; the
// finished candidates own their text.
constexpr int kHistoryMonths = 18;
constexpr int kLeastPayments = 3;
constexpr double kAmountTolerance = 0.25;
constexpr double kGapTolerance = 0.4;
constexpr int kNextDateSteps = 1000;

// The members of a payment that detection reads, taken in one walk over the record: a decade of
// history is read on every draw of the page.
struct Payment {
  const json::Value* entry = nullptr;
  std::string_view type;
  std::string_view date;
  std::string_view payee;
  std::string_view category;
  std::string_view currency;
  double amount = 0;
  double rate = 0;
  bool hidden = false;
};

// Null `entry` for a record that is not a payment or lies outside [since, today]: most of a long
// history is left as soon as its type or date is read.
Payment readPayment(const json::Value& entry, std::string_view since, std::string_view today) {
  Payment payment;
  if (!entry.IsObject()) return payment;
  for (const auto& member : entry.GetObject()) {
    const std::string_view name = json::asStringView(member.name);
    const json::Value& value = member.value;
    // Switching on the name's length first means a member is compared with at most three names,
    // and most lengths with none.
    switch (name.size()) {
    case 4:
      if (name == "type") {
        payment.type = value.IsString() ? json::asStringView(value) : std::string_view();
        // A type that is not text becomes empty and is rejected here as well.
        if (payment.type != "payment") return {};
      } else if (name == "date") {
        payment.date = value.IsString() ? json::asStringView(value) : std::string_view();
        // Dates are compared as text, which follows calendar order for YYYY-MM-DD. A date that is
        // not text becomes empty, sorts before `since` and is dropped.
        if (payment.date < since || payment.date > today) return {};
      } else if (name == "rate" && value.IsNumber()) {
        payment.rate = value.GetDouble();
      }
      break;
    case 5:
      if (name == "payee" && value.IsString()) payment.payee = json::asStringView(value);
      break;
    case 6:
      if (name == "amount" && value.IsNumber()) payment.amount = value.GetDouble();
      if (name == "hidden") payment.hidden = value.IsTrue();
      break;
    case 8:
      if (name == "category" && value.IsString()) payment.category = json::asStringView(value);
      if (name == "currency" && value.IsString()) payment.currency = json::asStringView(value);
      break;
    default:
      break;
    }
  }
  // Catches records that lack a type or date member altogether, since the tests in the loop run
  // only for members that are present.
  if (payment.type.empty() || payment.date.empty()) return {};
  payment.entry = &entry;
  return payment;
}

// Payments of one normalised payee, in document order until candidateOf sorts them by date.
struct PayeeGroup {
  std::vector<Payment> payments;
};

// Maps a median gap in days to the frequency whose band holds it; each limit belongs to the next
// band. A gap of 30 gives Monthly, and a gap of exactly 60 gives Quarterly.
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
  // Frequencies counted in days step by days; the others step by whole months, with the day
  // clamped to the month's length.
  if (step.days > 0) return addDays(last, std::int64_t{steps} * step.days);
  return addMonthsClamped(last, steps * step.months);
}

// Returns the first step from the last payment that is not before today, which may be today
// itself. A last payment dated today is returned unchanged, because the loop never runs.
std::string nextDateAfter(std::string_view last, Frequency frequency, std::string_view today) {
  // Every step is counted from the last payment and not from the previous result, so clamping does
  // not build up: monthly from 31 January gives the end of February, then 31 March again.
  std::string next(last);
  for (int steps = 1; steps <= kNextDateSteps && next < today; ++steps)
    next = stepDate(last, frequency, steps);
  return next;
}

// The most frequent canonical category; a tie goes to the one met first from the newest payment.
std::string commonCategory(const std::vector<Payment>& payments) {
  // A list and not a map, because the order in which categories are met decides ties.
  std::vector<std::pair<std::string, int>> counts;
  for (auto payment = payments.rbegin(); payment != payments.rend(); ++payment) {
    const std::string category(baseCategory(payment->category));
    auto found = std::find_if(counts.begin(), counts.end(),
                              [&](const auto& entry) { return entry.first == category; });
    if (found == counts.end())
      counts.emplace_back(category, 1);
    else
      ++found->second;
  }
  // max_element returns the first of equal maxima, which is the category met earliest when walking
  // back from the newest payment.
  const auto best =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  return best == counts.end() ? std::string() : best->first;
}

// Compares the amount in whole cents with its nearest whole unit in cents. For 12.99 that is 1299
// against 1300, so true; for 12.00 both are 1200. The 0.5 margin absorbs floating-point noise.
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

// Names go through payeeKey, the same normalisation as the group keys, so the two can be compared
// directly. A bill without an `active` member counts as active.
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

// Sorts the group in place, then rejects it at the first failed test: amounts first, gaps second.
// Expects valid dates and at least two payments; with fewer there are no gaps and the median of 0
// rejects the group.
std::optional<RecurringCandidate> candidateOf(const std::string& key, PayeeGroup& group,
                                              const DetectionInputs& inputs) {
  auto& payments = group.payments;
  std::stable_sort(payments.begin(), payments.end(),
                   [](const Payment& a, const Payment& b) { return a.date < b.date; });
  // One home value per payment, at the same index as the payment. The charges built further down
  // rely on that pairing.
  std::vector<double> values;
  values.reserve(payments.size());
  for (const Payment& payment : payments)
    values.push_back(
        inputs.converter.toHome({payment.amount, payment.currency, payment.rate, payment.date})
            .amount);
  const double middle = median(values);
  // Written as a negation so that a NaN median is rejected too.
  if (!(middle > 0)) return std::nullopt;
  // One value outside the band rejects the whole group. With a median of 10, every value must lie
  // from 7.50 to 12.50.
  for (double value : values)
    if (std::fabs(value - middle) > kAmountTolerance * middle) return std::nullopt;

  std::vector<double> gaps;
  for (std::size_t index = 1; index < payments.size(); ++index)
    gaps.push_back(
        static_cast<double>(daysBetween(payments[index - 1].date, payments[index].date)));
  const double gap = median(gaps);
  // A zero median means that payments mostly fall on the same day, which gives no rhythm to
  // project from.
  if (!(gap > 0)) return std::nullopt;
  std::vector<double> deviations;
  for (double each : gaps)
    deviations.push_back(std::fabs(each - gap));
  // Taking the median of the deviations lets a single missed payment pass. Gaps of 30, 31 and 90
  // have a median of 31 and deviations of 1, 0 and 59; their median of 1 is well under the limit
  // of 12.4.
  if (median(deviations) > kGapTolerance * gap) return std::nullopt;

  RecurringCandidate candidate;
  candidate.frequency = frequencyOfGap(gap);
  // The frequency is part of the fingerprint, so a dismissed payee can appear again once its
  // rhythm falls in another band.
  candidate.fingerprint = key + "::" + std::string(frequencyValue(candidate.frequency));
  const Payment& last = payments.back();
  candidate.payee = jsTrim(last.payee);
  candidate.amount = middle;
  candidate.category = commonCategory(payments);
  candidate.count = static_cast<int>(payments.size());
  candidate.lastDate = std::string(last.date);
  candidate.nextDate = nextDateAfter(candidate.lastDate, candidate.frequency, inputs.today);
  // The result is dereferenced unchecked, which relies on detectRecurring having kept only
  // payments with valid dates.
  candidate.dayOfMonth = parseDate(candidate.nextDate)->day;
  bool differ = false;
  for (std::size_t index = 0; index < payments.size(); ++index) {
    candidate.charges.push_back({std::string(payments[index].date), values[index]});
    // Compared in whole cents against the oldest charge, so conversion noise below a cent does not
    // mark the amount as approximate.
    differ |= std::round(values[index] * 100) != std::round(values[0] * 100);
  }
  candidate.approximate = differ || hasCents(middle);
  return candidate;
}

} // namespace

// Takes its own copy because nth_element reorders the values; candidateOf needs its list to stay
// in payment order.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  const std::size_t half = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + half, values.end());
  const double upper = values[half];
  if (values.size() % 2 == 1) return upper;
  // After nth_element everything before `half` is no larger than the upper middle, so the largest
  // of those is the lower middle. For 4, 1, 3, 2 the upper is 3 and the lower 2, giving 2.5.
  const double lower = *std::max_element(values.begin(), values.begin() + half);
  return (lower + upper) / 2;
}

std::vector<RecurringCandidate> detectRecurring(const DetectionInputs& inputs) {
  std::vector<RecurringCandidate> candidates;
  if (!inputs.transactions.IsArray() || !isValidDate(inputs.today)) return candidates;
  const std::string since = addMonthsClamped(inputs.today, -kHistoryMonths);

  // Each payee spelling is normalised once; groups keep the order they were first met in.
  std::unordered_map<std::string_view, std::size_t> groupOfSpelling;
  // Both maps store positions in `groups` and not pointers, because the vector may move its
  // elements as it grows.
  std::unordered_map<std::string, std::size_t> groupOfKey;
  std::vector<std::pair<std::string, PayeeGroup>> groups;
  for (const json::Value& entry : inputs.transactions.GetArray()) {
    const Payment payment = readPayment(entry, since, inputs.today);
    // The range test in readPayment only compares text, so a malformed date can still get through
    // to here; the date arithmetic in candidateOf needs real dates.
    if (!payment.entry || !isValidDate(payment.date)) continue;
    if (payment.hidden || isAtmCategory(payment.category)) continue;
    const std::string_view payee = payment.payee;
    if (payee.empty()) continue;
    auto spelling = groupOfSpelling.find(payee);
    if (spelling == groupOfSpelling.end()) {
      std::string key = payeeKey(payee);
      if (key.empty()) {
        // SIZE_MAX marks a spelling that normalises to nothing, so later payments with it are
        // skipped without normalising again.
        groupOfSpelling.emplace(payee, SIZE_MAX);
        continue;
      }
      // The key is copied into the map first, so it can then be moved into the new group. A second
      // spelling of a known payee finds the existing position and adds no group.
      auto [byKey, added] = groupOfKey.emplace(key, groups.size());
      if (added) groups.emplace_back(std::move(key), PayeeGroup{});
      spelling = groupOfSpelling.emplace(payee, byKey->second).first;
    }
    if (spelling->second == SIZE_MAX) continue;
    groups[spelling->second].second.payments.push_back(payment);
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
  // The fingerprint settles ties on amount and count, so the order does not depend on the order of
  // the transactions.
  std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
    if (a.amount != b.amount) return a.amount > b.amount;
    if (a.count != b.count) return a.count > b.count;
    return a.fingerprint < b.fingerprint;
  });
  return candidates;
}

} // namespace quorrel::bills
