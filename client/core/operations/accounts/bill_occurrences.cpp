// Bill occurrences, business days and the balance entries of counted occurrences.
#include "client/core/operations/accounts/bill_occurrences.h"

#include "client/core/cash_accounts.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/operation_support.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quorrel::operations::accounts {
namespace {

// Works out which dates a bill falls on within a window and turns the occurrences that count into
// balance entries. billEntriesForAccount drives the path: billOccurrences lists the dates,
// paymentOf looks for a recorded payment on each, countsAsPaid decides whether it counts, and
// amountAt gives the amount when the payment states none. Dates stay year-month-day text
// throughout, so plain text comparison puts them in order. The document is only read, and the
// entries are built anew on each call. The limit bounds both date loops of billOccurrences.
constexpr int kStepLimit = 100000;

// stepOf fills just one of the two fields and leaves the other 0; billOccurrences tests `days`
// first and uses `months` when it is 0.
struct Step {
  int days = 0;
  int months = 1;
};

// A frequency not listed here, or none at all, counts as monthly.
Step stepOf(std::string_view frequency) {
  if (frequency == "weekly") return {7, 0};
  if (frequency == "biweekly") return {14, 0};
  if (frequency == "quarterly") return {0, 3};
  if (frequency == "semiannual") return {0, 6};
  if (frequency == "yearly") return {0, 12};
  return {0, 1};
}

std::string dateOf(int year, int month, int day) {
  return formatDate(CivilDate{year, month, day});
}

// The n-th given weekday (0 Sunday) of a month.
std::string nthWeekday(int year, int month, int weekday, int n) {
  // For the fourth Thursday of November 2024, the 1st is a Friday (5), so the offset is (4 - 5 +
  // 7) % 7 = 6 and the day is 1 + 6 + 21 = 28.
  const int first = dayOfWeek(dateOf(year, month, 1));
  return dateOf(year, month, 1 + (weekday - first + 7) % 7 + 7 * (n - 1));
}

std::string lastWeekday(int year, int month, int weekday) {
  const int lastDay = daysInMonth(year, month);
  const int last = dayOfWeek(dateOf(year, month, lastDay));
  // Steps back from the month's end: 31 May 2024 is a Friday (5), so the last Monday is 31 - (5 -
  // 1 + 7) % 7 = 27. The added 7 keeps the remainder from going negative.
  return dateOf(year, month, lastDay - (last - weekday + 7) % 7);
}

// Fixed-date holidays move to Monday when they fall on a Sunday; Saturday ones stay.
std::string observed(int year, int month, int day) {
  // The move never crosses into another year, as the latest date passed in is 25 December;
  // isHoliday can therefore build its list from the date's own year alone.
  const std::string date = dateOf(year, month, day);
  return dayOfWeek(date) == 0 ? addDays(date, 1) : date;
}

// The date must be a valid one, since the parse result is used unchecked. The match is on text, so
// it must also be written the way formatDate writes it.
bool isHoliday(std::string_view date) {
  const int year = parseDate(date)->year;
  constexpr int kMonday = 1, kThursday = 4;
  const std::array<std::string, 11> holidays = {observed(year, 1, 1),
                                                observed(year, 6, 19),
                                                observed(year, 7, 4),
                                                observed(year, 11, 11),
                                                observed(year, 12, 25),
                                                nthWeekday(year, 1, kMonday, 3),
                                                nthWeekday(year, 2, kMonday, 3),
                                                lastWeekday(year, 5, kMonday),
                                                nthWeekday(year, 9, kMonday, 1),
                                                nthWeekday(year, 10, kMonday, 2),
                                                nthWeekday(year, 11, kThursday, 4)};
  return std::find(holidays.begin(), holidays.end(), date) != holidays.end();
}

bool isBusinessDay(std::string_view date) {
  const int weekday = dayOfWeek(date);
  return weekday != 0 && weekday != 6 && !isHoliday(date);
}

// Both ends belong to the range.
bool inRange(std::string_view date, std::string_view from, std::string_view to) {
  return date >= from && date <= to;
}

// The amount scheduled on a date: the first scheduled amount, then each later one in force.
double amountAt(const json::Value& bill, std::string_view date) {
  // The schedule must be sorted by `effectiveDate`, because the loop stops at the first later
  // entry. With 10, then 12 from 2024-03-01, then 15 from 2024-06-01, the date 2024-04-10 gives
  // 12. The first entry applies even to dates before its own `effectiveDate`.
  const json::Value* schedule = json::arrayMember(bill, "amountSchedule");
  if (!schedule || schedule->Empty()) return json::numberMember(bill, "amount").value_or(0);
  double amount = json::numberMember((*schedule)[0], "amount").value_or(0);
  for (json::SizeType index = 1; index < schedule->Size(); ++index) {
    const json::Value& entry = (*schedule)[index];
    if (json::stringMember(entry, "effectiveDate") > date) break;
    amount = json::numberMember(entry, "amount").value_or(0);
  }
  return amount;
}

// The first match wins. `date` must be the occurrence date as billOccurrences gives it, which for
// a dividend bill is the day after any move to a business day.
const json::Value* paymentOf(const json::Value& payments, std::string_view billId,
                             std::string_view date) {
  for (const json::Value& payment : payments.GetArray())
    if (json::stringMember(payment, "billId") == billId &&
        json::stringMember(payment, "occurrenceDate") == date)
      return &payment;
  return nullptr;
}

// Counts for balances: marked paid, or counted automatically once due unless it is an estimate.
bool countsAsPaid(const json::Value& bill, const json::Value* payment, std::string_view date,
                  std::string_view today) {
  // The order matters: a skipped occurrence stays out even if it is also marked paid, and a
  // payment with neither mark falls through to the automatic rule.
  if (payment && json::isTrue(*payment, "skipped")) return false;
  if (payment && json::isTrue(*payment, "paid")) return true;
  return json::isTrue(bill, "autoPay") && !json::isTrue(bill, "estimate") && date <= today;
}

} // namespace

std::string nextBusinessDay(std::string_view date) {
  std::string day(date);
  // A weekend can run into a moved holiday: from Saturday 2022-12-24 the 25th is a Sunday and the
  // 26th the observed holiday, so the result is 2022-12-27.
  for (int moves = 0; moves < 7; ++moves) {
    if (isBusinessDay(day)) return day;
    day = addDays(day, 1);
  }
  return day;
}

std::vector<std::string> billOccurrences(const json::Value& bill, std::string_view from,
                                         std::string_view to) {
  std::vector<std::string> dates;
  if (to < from) return dates;
  const json::Value* recurring = json::member(bill, "recurring");
  // Only an explicit false makes a bill one-time; a bill without the field is treated as
  // recurring.
  if (recurring && recurring->IsFalse()) {
    const std::string_view due = json::stringMember(bill, "dueDate");
    if (isValidDate(due) && inRange(due, from, to)) dates.emplace_back(due);
    return dates;
  }
  const std::string_view startDate = json::stringMember(bill, "startDate");
  const std::string_view endDate = json::stringMember(bill, "endDate");
  const bool hasStart = isValidDate(startDate);
  // The window shrinks to the bill's own start and end, and an invalid date on either side leaves
  // that side as the caller gave it.
  const std::string_view windowStart = hasStart && startDate > from ? startDate : from;
  const std::string_view windowEnd = isValidDate(endDate) && endDate < to ? endDate : to;
  if (windowEnd < windowStart) return dates;

  if (hasStart) {
    const Step step = stepOf(json::stringMember(bill, "frequency"));
    const bool businessDays = !json::stringMember(bill, "holdingId").empty();
    for (int index = 0; index < kStepLimit; ++index) {
      // Each date is counted from the start, not from the previous one, so a clamped day recovers:
      // monthly from 2024-01-31 gives 02-29 and then 03-31, where stepping from February would
      // stay on the 29th.
      const std::string candidate = step.days > 0
                                        ? addDays(startDate, std::int64_t{index} * step.days)
                                        : addMonthsClamped(startDate, index * step.months);
      // The unmoved date can end the loop because a business-day move only goes forward. The moved
      // date is tested separately: Saturday 2024-06-29 becomes Monday 07-01, which a window ending
      // on 06-30 drops and one starting on 07-01 keeps.
      if (candidate > windowEnd) break;
      const std::string date = businessDays ? nextBusinessDay(candidate) : candidate;
      if (inRange(date, windowStart, windowEnd)) dates.push_back(date);
    }
    return dates;
  }

  // Clamped while still a double, so the cast to int stays in range. Day 31 then falls on the 30th
  // in April through the `std::min` below.
  const int dueDay =
      static_cast<int>(std::clamp(json::numberMember(bill, "dueDay").value_or(1), 1.0, 31.0));
  std::string month = monthOf(windowStart);
  const std::string lastMonth = monthOf(windowEnd);
  for (int index = 0; index < kStepLimit && month <= lastMonth; ++index) {
    const CivilDate first = *parseDate(month + "-01");
    const std::string date =
        dateOf(first.year, first.month, std::min(dueDay, daysInMonth(first.year, first.month)));
    // The first and last months may be only partly inside the window: with due day 5 and a window
    // from 2024-03-10, March is dropped and April is the first.
    if (inRange(date, windowStart, windowEnd)) dates.push_back(date);
    month = addMonthsToMonth(month, 1);
  }
  return dates;
}

json::Value billEntriesForAccount(const json::Value& document, const json::Value& account,
                                  std::string_view today, json::Allocator& allocator) {
  json::Value entries(rapidjson::kArrayType);
  if (!isActiveAccount(account)) return entries;
  const std::string_view accountId = json::stringMember(account, "id");
  const std::string_view reconciledOn = json::stringMember(account, "reconciledOn");
  // The window includes its first day, so one day is added to keep the reconciled day out:
  // 2024-05-31 opens it on 2024-06-01.
  const std::string from = isValidDate(reconciledOn) ? addDays(reconciledOn, 1) : "1970-01-01";
  const json::Value& payments = listOf(document, "billPayments");
  for (const json::Value& bill : listOf(document, "bills").GetArray()) {
    if (!isActiveRecord(bill) || json::stringMember(bill, "accountId") != accountId) continue;
    const std::string_view billId = json::stringMember(bill, "id");
    for (const std::string& date : billOccurrences(bill, from, today)) {
      const json::Value* payment = paymentOf(payments, billId, date);
      if (!countsAsPaid(bill, payment, date, today)) continue;
      // The linked transaction already stands for this occurrence; an entry here would count it
      // twice.
      if (payment && !json::stringMember(*payment, "transactionId").empty()) continue;
      // Presence is tested, not value, so a payment recorded with amount 0 still overrides the
      // scheduled amount.
      const std::optional<double> paidAmount =
          payment ? json::numberMember(*payment, "amount") : std::nullopt;
      std::string_view currency = payment ? json::stringMember(*payment, "currency") : "";
      if (currency.empty()) currency = json::stringMember(bill, "currency");

      json::Value entry(rapidjson::kObjectType);
      // Built from the bill and the date rather than from newId, so the same occurrence has the
      // same id on every call.
      json::setMember(entry, "id", "recurring-" + std::string(billId) + "-" + date, allocator);
      json::setMember(entry, "type",
                      json::stringMember(bill, "direction") == "in" ? "income" : "payment",
                      allocator);
      json::setMember(entry, "method", "card", allocator);
      json::setMember(entry, "date", date, allocator);
      json::setMember(entry, "amount", paidAmount ? *paidAmount : amountAt(bill, date), allocator);
      json::setMember(entry, "currency", currency, allocator);
      json::setMember(entry, "category", json::stringMember(bill, "category"), allocator);
      json::setMember(entry, "accountId", accountId, allocator);
      json::setMember(entry, "createdAt", date + "T00:00:00.000Z", allocator);
      entries.PushBack(entry, allocator);
    }
  }
  return entries;
}

} // namespace quorrel::operations::accounts
