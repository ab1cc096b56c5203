// Loans amortising month by month, purchases losing value, income changes and one-offs.
#include "client/money/planning/figures/decision_schedule.h"

#include <algorithm>
#include <cmath>

namespace quorrel::planning {

namespace {

// Spreads each decision over arrays indexed by month, where 0 is now and the last index is the
// horizon. scheduleDecisions sizes the arrays first, then adds every decision's effect to the
// shared totals, handing loans and financed purchases to addLoan. Start months are rounded and
// clamped to at least 1 before the conversion to int, with a non-finite one read as 1.
int startOf(const Decision& decision) {
  const double start = std::isfinite(decision.startMonth) ? std::round(decision.startMonth) : 1;
  return static_cast<int>(std::clamp(start, 1.0, 100000.0));
}

// A loan taken at `start`; `cashReceived` adds the principal to that month's money.
void addLoan(DecisionSchedule& schedule, const Decision& decision, int start, double principal,
             double annualRate, double termMonths, double extra, bool cashReceived) {
  const int horizon = static_cast<int>(schedule.contribution.size()) - 1;
  const double rate = std::max(0.0, annualRate) / 12;
  const double term = std::max(1.0, std::isfinite(termMonths) ? std::round(termMonths) : 1.0);
  extra = std::max(0.0, std::isfinite(extra) ? extra : 0.0);
  LoanSummary loan;
  loan.id = decision.id;
  loan.name = decision.name;
  // The level payment that clears the loan in the term; a zero rate would divide 0 by 0, so the
  // principal is split evenly. 1000 at 12% a year over 12 months has a monthly rate of 0.01 and a
  // payment of about 88.85.
  loan.monthlyPayment =
      rate == 0 ? principal / term : principal * rate / (1 - std::pow(1 + rate, -term));
  loan.balances.assign(schedule.contribution.size(), 0.0);
  if (cashReceived) schedule.contribution[start] += principal;
  double balance = principal;
  loan.balances[start] = balance;
  schedule.liability[start] += balance;
  // Payments begin the month after the loan is taken.
  for (int month = start + 1; month <= horizon; ++month) {
    if (balance > 0) {
      const double interest = balance * rate;
      loan.totalInterest += interest;
      // The last payment is cut to what is still owed, so the balance doesn't go below zero
      // through overpaying.
      const double payment = std::min(loan.monthlyPayment + extra, balance + interest);
      schedule.contribution[month] -= payment;
      balance = balance + interest - payment;
      // Rounding can leave a tiny remainder after the final payment, which would otherwise move
      // the payoff to a later month.
      if (balance < 0.000001) {
        balance = 0;
        loan.payoffMonth = month;
        loan.paidOff = true;
      }
    }
    loan.balances[month] = balance;
    schedule.liability[month] += balance;
  }
  schedule.loans.push_back(std::move(loan));
}

} // namespace

DecisionSchedule scheduleDecisions(const std::vector<Decision>& decisions, int horizonMonths) {
  const int horizon = std::max(0, horizonMonths);
  DecisionSchedule schedule;
  schedule.contribution.assign(horizon + 1, 0.0);
  schedule.assetValue.assign(horizon + 1, 0.0);
  schedule.liability.assign(horizon + 1, 0.0);
  for (const Decision& decision : decisions) {
    const int start = startOf(decision);
    // Also keeps the writes at index start within the arrays.
    if (start > horizon) continue;
    switch (decision.kind) {
    case DecisionKind::Loan:
      addLoan(schedule, decision, start, decision.principal, decision.annualRate,
              decision.termMonths, decision.extraMonthly, true);
      break;
    case DecisionKind::Purchase: {
      const double price = decision.price;
      const double down =
          decision.financing ? std::clamp(decision.financing->downPayment, 0.0, price) : price;
      schedule.contribution[start] -= down;
      // The twelfth root turns yearly loss into a monthly factor: at 20% a year it is about
      // 0.9816, so 10000 becomes 8000 after twelve months.
      const double keep = std::pow(1 - std::clamp(decision.depreciationRate, 0.0, 1.0), 1.0 / 12);
      double value = price;
      for (int month = start; month <= horizon; ++month) {
        schedule.assetValue[month] += value;
        value *= keep;
      }
      // No cash is received, since the loan goes straight into the purchase. A price of 10000 with
      // 2000 down takes 2000 from the month's money and adds 10000 of value and 8000 of debt.
      if (decision.financing && price - down > 0)
        addLoan(schedule, decision, start, price - down, decision.financing->annualRate,
                decision.financing->termMonths, 0, false);
      break;
    }
    case DecisionKind::IncomeChange: {
      int end = horizon + 1;
      if (decision.endMonth && std::isfinite(*decision.endMonth))
        end = std::clamp(static_cast<int>(std::round(*decision.endMonth)), start, horizon + 1);
      // The end month is exclusive: start 3 and end 6 change months 3, 4 and 5. Without an end the
      // change lasts through the horizon.
      for (int month = start; month < end; ++month)
        schedule.contribution[month] += decision.monthlyDelta;
      break;
    }
    case DecisionKind::OneOff:
      schedule.contribution[start] += decision.amount;
      break;
    }
  }
  return schedule;
}

} // namespace quorrel::planning
