// The payoff projection and the amortisation of one debt.
#include "client/home/accounts/figures/payoff_projection.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quorrel::accounts {
namespace {

// Simulates debts month by month in unrounded doubles and rounds to cents when the results are
// written out. projectPayoff copies the debts into working states in input order; each month it
// adds interest, pays minimums, pours out what is left and marks the debts that cleared. amortise
// follows one debt with the same monthly rate, payoffYears groups its rows by twelve, and
// showsYearTable judges how many years came out.
double toCents(double amount) {
  return std::round(amount * 100) / 100;
}

struct Running {
  double balance = 0;
  double monthlyRate = 0;
  double minimum = 0;
  double interest = 0;
  // Set once and not taken back; a cleared debt has balance 0 and takes no further interest or
  // payment.
  bool cleared = false;
  int months = kPayoffMonthCap;
};

double totalOwed(const std::vector<Running>& running) {
  double total = 0;
  for (const Running& debt : running)
    total += debt.balance;
  return total;
}

// The order the rest of the budget is poured in: avalanche by rate, snowball by balance, ties
// in input order.
std::vector<std::size_t> pouringOrder(const std::vector<Running>& running,
                                      PayoffStrategy strategy) {
  std::vector<std::size_t> order(running.size());
  std::iota(order.begin(), order.end(), 0);
  // The sort must be stable: it is what keeps debts with equal rates or balances in input order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
    if (strategy == PayoffStrategy::Avalanche)
      return running[left].monthlyRate > running[right].monthlyRate;
    return running[left].balance < running[right].balance;
  });
  return order;
}

} // namespace

PayoffRun projectPayoff(std::span<const Debt> debts, double extra, PayoffStrategy strategy) {
  std::vector<Running> running;
  double starting = 0;
  double minimums = 0;
  for (const Debt& debt : debts) {
    Running state;
    state.monthlyRate = std::max(0.0, debt.annualRate) / 12;
    state.balance = std::max(0.0, debt.balance);
    state.minimum = std::max(0.0, debt.minimumPayment);
    // A debt that starts within the tolerance is cleared at month 0, so it cannot lengthen the
    // run.
    if (state.balance <= kPayoffTolerance) {
      state.balance = 0;
      state.cleared = true;
      state.months = 0;
    }
    starting += state.balance;
    minimums += state.minimum;
    running.push_back(state);
  }
  // Fixed for the whole run. A cleared debt's minimum stays in it, so under avalanche and snowball
  // that money moves on to the debts still owing.
  const double budget = minimums + std::max(0.0, extra);

  PayoffRun run;
  int month = 0;
  bool stalled = false;
  const auto owing = [&] {
    return std::any_of(running.begin(), running.end(),
                       [](const Running& debt) { return debt.balance > kPayoffTolerance; });
  };
  while (owing() && month < kPayoffMonthCap) {
    ++month;
    // Taken before interest is added, so the check at the month's end sees the net effect of
    // interest and payments.
    const double before = totalOwed(running);
    for (Running& debt : running) {
      if (debt.cleared) continue;
      // With 1000 owed at 12 % and a minimum of 50, the month adds 10 and takes 50, leaving 960.
      const double interest = debt.balance * debt.monthlyRate;
      debt.balance += interest;
      debt.interest += interest;
    }
    double pool = budget;
    // The baseline pool holds just the minimums of debts still owing, so neither the extra nor a
    // cleared debt's minimum reaches another debt.
    if (strategy == PayoffStrategy::Baseline) {
      pool = 0;
      for (const Running& debt : running)
        if (debt.balance > kPayoffTolerance) pool += debt.minimum;
    }
    for (Running& debt : running) {
      if (debt.cleared) continue;
      const double paid = std::min({debt.minimum, debt.balance, pool});
      debt.balance -= paid;
      pool -= paid;
    }
    if (strategy != PayoffStrategy::Baseline) {
      // Worked out anew each month, since snowball goes by balances that interest and the minimums
      // have just changed.
      for (std::size_t index : pouringOrder(running, strategy)) {
        if (pool <= kPayoffTolerance) break;
        Running& debt = running[index];
        if (debt.balance <= kPayoffTolerance) continue;
        const double paid = std::min(pool, debt.balance);
        debt.balance -= paid;
        pool -= paid;
      }
    }
    for (Running& debt : running) {
      if (debt.cleared || debt.balance > kPayoffTolerance) continue;
      debt.balance = 0;
      debt.cleared = true;
      debt.months = month;
    }
    const double after = totalOwed(running);
    // For example, 1000 at 24 % with 20 a month gains 20 and loses 20, so the run stops in month 1
    // instead of looping to the cap.
    if (after > kPayoffTolerance && !(after < before - kPayoffTolerance)) {
      stalled = true;
      break;
    }
  }

  double interest = 0;
  int longest = 0;
  bool allCleared = true;
  for (std::size_t index = 0; index < running.size(); ++index) {
    const Running& debt = running[index];
    // `running` was filled in the order of `debts`, so one index serves both.
    run.debts.push_back({debts[index].id, debts[index].name,
                         debt.cleared ? debt.months : kPayoffMonthCap, toCents(debt.interest),
                         debt.cleared});
    // Sums the exact interest, so the total may differ by a cent from the sum of the rounded
    // figures per debt.
    interest += debt.interest;
    allCleared = allCleared && debt.cleared;
    if (debt.cleared) longest = std::max(longest, debt.months);
  }
  run.feasible = allCleared && !stalled;
  run.totalInterest = toCents(interest);
  run.totalPaid = toCents(starting + run.totalInterest);
  run.monthsToDebtFree = run.feasible ? longest : kPayoffMonthCap;
  return run;
}

std::vector<AmortisationRow> amortise(double balance, double annualRate, double payment) {
  std::vector<AmortisationRow> rows;
  const double rate = std::max(0.0, annualRate) / 12;
  if (!(balance > kPayoffTolerance) || !(payment > 0) ||
      balance * rate >= payment - kPayoffTolerance)
    return rows;
  for (int month = 1; month <= kPayoffMonthCap && balance > kPayoffTolerance; ++month) {
    const double interest = balance * rate;
    // The last payment shrinks to what is owed: with 30 left at 1 % a month and a payment of 50,
    // 30.30 is paid, 30 of it principal.
    const double paid = std::min(payment, balance + interest);
    const double principal = paid - interest;
    balance = balance + interest - paid;
    rows.push_back({month, toCents(interest), toCents(principal), toCents(std::max(0.0, balance)),
                    interest, principal});
  }
  return rows;
}

std::vector<PayoffYear> payoffYears(std::span<const AmortisationRow> rows) {
  std::vector<PayoffYear> years;
  for (const AmortisationRow& row : rows) {
    // Months 1 to 12 give year 1 and month 13 gives (13 + 11) / 12 = 2. A new year opens when the
    // number changes from the last row's, so rows must come in month order.
    const int year = (row.month + 11) / 12;
    if (years.empty() || years.back().year != year) years.push_back({year, 0, 0, 0});
    PayoffYear& current = years.back();
    current.principal += row.exactPrincipal;
    current.interest += row.exactInterest;
    current.balanceLeft = row.balance;
  }
  for (PayoffYear& year : years) {
    year.principal = toCents(year.principal);
    year.interest = toCents(year.interest);
  }
  return years;
}

bool showsYearTable(std::span<const PayoffYear> years) {
  // 99 years make 1188 months and are shown; 100 make 1200 and are not, so a debt needing 1189
  // months or more gets no table.
  return !years.empty() && years.size() * 12 < static_cast<std::size_t>(kPayoffMonthCap);
}

} // namespace quorrel::accounts
