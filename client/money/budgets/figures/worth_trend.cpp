// Walking the accounts day by day through the window, summed by what each view follows.
#include "client/money/budgets/figures/worth_trend.h"

#include "client/core/cash_accounts.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_balances.h"
#include "client/core/operations/finance_data.h"
#include "client/home/accounts/figures/account_kinds.h"
#include "client/home/accounts/figures/account_rows.h"
#include "client/home/accounts/figures/investment_values.h"
#include "client/home/dashboard/figures/bill_states.h"
#include "client/home/dashboard/figures/entry_fields.h"
#include "client/home/dashboard/figures/figure_window.h"
#include "client/home/display/currency_conversion.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace quorrel::budgets {
namespace {

// Rebuilds past worth by running forwards: worthTrends loads the active accounts at their opening
// balances, folds in effects dated up to the window's first day, queues later ones as events, then
// replays them a day at a time, writing one point per view for each day drawn. The four views
// share that walk, and each adds up the accounts whose kind it follows. worthTrend picks one view
// from the result, and worthVerdict puts words to the change between a line's ends. Results are
// indexed by the numeric value of WorthView, so the enum, the list of views and the array sizes
// must change together.
bool follows(WorthView view, std::string_view kind) {
  switch (view) {
  case WorthView::Net:
    return true;
  case WorthView::Liquid:
    return !accounts::owesMoney(kind) && kind != "asset";
  case WorthView::Liabilities:
    return accounts::owesMoney(kind);
  case WorthView::Cash:
    return kind == "cash";
  }
  return false;
}

constexpr WorthView kViews[] = {WorthView::Net, WorthView::Liquid, WorthView::Liabilities,
                                WorthView::Cash};

// An active account as the line follows it: its balance so far in its own currency.
struct DailyAccount {
  // Borrowed from the household's data, which has to outlive this account.
  const json::Value* record = nullptr;
  std::string_view kind;
  std::string_view currency;
  double balance = 0; // the opening balance, then every effect up to the day drawn

  bool isAsset() const { return kind == "asset"; }
  // An asset is worth its latest recorded value on or before the date (0 before its first one),
  // or its opening value when it records none.
  double valueOn(std::string_view date) const {
    const json::Value* history = json::arrayMember(*record, "valueHistory");
    if (!history || history->Empty()) return balance;
    double value = 0;
    for (const json::Value& recorded : history->GetArray()) {
      // Stopping at the first later date relies on the history being in ascending order. With 100
      // recorded on 1 March and 150 on 1 May, 10 April gives 100. Dates compare as text, which
      // works for YYYY-MM-DD.
      if (json::stringMember(recorded, "date") > date) break;
      value = json::numberMember(recorded, "value").value_or(0);
    }
    return value;
  }
};

// Something that moved an account on a day inside the window (an account index past the end
// marks a day drawn without moving a balance: an asset's recorded value, a month's end).
struct DailyEvent {
  std::string date;
  std::size_t account = 0;
  double effect = 0;
};

} // namespace

WorthView worthViewNamed(std::string_view name) {
  if (name == "liquid") return WorthView::Liquid;
  if (name == "liabilities") return WorthView::Liabilities;
  return WorthView::Net;
}

std::string_view worthViewName(WorthView view) {
  switch (view) {
  case WorthView::Liquid:
    return "liquid";
  case WorthView::Liabilities:
    return "liabilities";
  case WorthView::Cash:
    return "cash";
  case WorthView::Net:
    break;
  }
  return "net";
}

std::array<WorthTrend, 4> worthTrends(const operations::FinanceData& data,
                                      const display::CurrencyConverter& converter,
                                      std::string_view month, std::string_view today) {
  const dashboard::FigureWindow window = dashboard::figureWindow(month, today);
  // Both are references into the window, so it must stay alive and unchanged during the walk, and
  // its list of dates must not be empty.
  const std::string& first = window.pointDates.front();
  const std::string& last = window.pointDates.back();
  const double defaultRate = converter.currencies().defaultRate;

  std::vector<DailyAccount> accounts;
  std::unordered_map<std::string_view, std::size_t> byId;
  for (const json::Value& account : data.accounts().GetArray()) {
    if (!account.IsObject() || !isActiveAccount(account)) continue;
    const std::string_view id = json::stringMember(account, "id");
    if (id.empty()) continue;
    // An index is kept because the vector may move its elements while it grows. For a repeated id
    // the first account keeps the place, so later lookups by that id reach the first one.
    byId.emplace(id, accounts.size());
    accounts.push_back(DailyAccount{&account, json::stringMember(account, "kind"),
                                    json::stringMember(account, "currency"),
                                    json::numberMember(account, "openingBalance").value_or(0)});
  }

  // Effects up to the window's first day set the starting balances; those inside it become
  // dated events; later ones are not drawn.
  std::vector<DailyEvent> events;
  // With a window from 2023-12-31 to 2024-12-31, an effect on 2023-12-31 goes into the starting
  // balance, one on 2024-01-01 becomes an event and one on 2025-01-01 is dropped. An empty date
  // compares lowest, so it counts towards the starting balance.
  const auto add = [&](std::size_t index, std::string_view date, double effect) {
    if (date <= first)
      accounts[index].balance += effect;
    else if (date <= last)
      events.push_back({std::string(date), index, effect});
  };
  // The pointer stays valid because no account is added after this point. Entries of inactive or
  // unknown accounts find nothing and are skipped by the callers.
  const auto accountOf = [&](std::string_view id) -> DailyAccount* {
    const auto found = id.empty() ? byId.end() : byId.find(id);
    return found == byId.end() ? nullptr : &accounts[found->second];
  };
  for (const json::Value& entry : data.transactions().GetArray()) {
    if (!entry.IsObject()) continue;
    const dashboard::EntryFields fields = dashboard::readEntryFields(entry);
    // Assets take no entries or transfers: their value is what they record.
    if (DailyAccount* account = accountOf(fields.accountId); account && !account->isAsset())
      add(static_cast<std::size_t>(account - accounts.data()), fields.date,
          dashboard::effectOnAccount(fields, account->currency, defaultRate));
  }
  // Each side is looked up by itself, so a transfer between two followed accounts gives two
  // effects, and one with a single followed side still moves that side.
  for (const json::Value& transfer : data.transfers().GetArray())
    for (const char* side : {"fromAccountId", "toAccountId"})
      if (DailyAccount* account = accountOf(json::stringMember(transfer, side));
          account && !account->isAsset())
        add(static_cast<std::size_t>(account - accounts.data()),
            json::stringMember(transfer, "date"),
            operations::transferEffect(transfer, json::stringMember(*account->record, "id")));
  if (!data.bills().Empty()) {
    // Built once and shared by the accounts below, each of which asks for its own counted effects.
    const dashboard::BillPayments payments(data.billPayments());
    for (std::size_t index = 0; index < accounts.size(); ++index) {
      if (accounts[index].isAsset()) continue;
      for (const dashboard::DatedEffect& counted : dashboard::countedBillEffects(
               data.bills(), payments, *accounts[index].record, window.today, defaultRate))
        add(index, counted.date, counted.effect);
    }
  }
  // An asset's recorded values inside the window are days of the line too.
  for (const DailyAccount& account : accounts)
    if (account.isAsset())
      if (const json::Value* history = json::arrayMember(*account.record, "valueHistory"))
        for (const json::Value& recorded : history->GetArray())
          if (const std::string_view date = json::stringMember(recorded, "date");
              date > first && date <= last)
            events.push_back({std::string(date), accounts.size(), 0});
  // Every month's end is a point too, so a month's change reads from the line exactly.
  for (const std::string& date : window.pointDates)
    if (date > first) events.push_back({date, accounts.size(), 0});
  // Events were gathered source by source, but the replay groups neighbours with the same date.
  // Unsorted, one day could give several points and balances would be applied out of order.
  std::stable_sort(
      events.begin(), events.end(),
      [](const DailyEvent& left, const DailyEvent& right) { return left.date < right.date; });

  // The flag comes from accounts alone; investments add to net worth without setting it.
  std::array<WorthTrend, 4> trends;
  for (const WorthView view : kViews)
    for (const DailyAccount& account : accounts)
      if (follows(view, account.kind)) trends[static_cast<std::size_t>(view)].hasAccounts = true;

  const accounts::InvestmentValues investments(data, converter);
  // Reads the balances as they stand, so it must run after a day's effects are applied and before
  // the next day's. The conversion factor is asked for by date, so a foreign balance can be worth
  // a different amount at another point without any event of its own.
  const auto pointOn = [&](const std::string& date) {
    std::array<double, 4> totals{};
    for (const DailyAccount& account : accounts) {
      const double value = (account.isAsset() ? account.valueOn(date) : account.balance) *
                           accounts::homeFactor(account.currency, converter, date);
      for (const WorthView view : kViews)
        if (follows(view, account.kind)) totals[static_cast<std::size_t>(view)] += value;
    }
    // Investments go into net worth only. The point for today takes their current value, other
    // points the value on their date.
    totals[static_cast<std::size_t>(WorthView::Net)] +=
        date == window.today ? investments.now(date) : investments.on(date);
    for (const WorthView view : kViews) {
      // Owed balances are summed as negative numbers, so a card at -500 is drawn as 500.
      const double sign = view == WorthView::Liabilities ? -1 : 1;
      trends[static_cast<std::size_t>(view)].points.push_back(
          {date, sign * totals[static_cast<std::size_t>(view)]});
    }
  };

  // At this moment the balances hold exactly the effects up to the first day, so this point has to
  // come before the replay.
  pointOn(first);
  for (std::size_t next = 0; next < events.size();) {
    const std::string date = events[next].date;
    // The whole day is applied before its point is drawn: 100 in and 40 out on one day give a
    // single point 60 higher. This loop also moves the outer one forward, and the index check lets
    // marker events draw a day without touching a balance.
    for (; next < events.size() && events[next].date == date; ++next)
      if (events[next].account < accounts.size())
        accounts[events[next].account].balance += events[next].effect;
    pointOn(date);
  }
  return trends;
}

WorthTrend worthTrend(const operations::FinanceData& data,
                      const display::CurrencyConverter& converter, WorthView view,
                      std::string_view month, std::string_view today) {
  // Indexing the temporary array gives an lvalue, so the move is what spares copying the points.
  // All four views are computed either way; a caller needing several should use worthTrends once.
  return std::move(worthTrends(data, converter, month, today)[static_cast<std::size_t>(view)]);
}

WorthVerdict worthVerdict(WorthView view, const std::vector<WorthPoint>& points) {
  const std::string name = view == WorthView::Liabilities ? "Debt"
                           : view == WorthView::Net       ? "Net worth"
                                                          : "Liquid cash";
  WorthVerdict verdict;
  if (points.size() >= 2) verdict.change = points.back().value - points.front().value;
  // The change is set before this test, so a move from 1000 to 1000.60 reads as steady yet still
  // reports 0.60. The tone stays Neutral.
  if (points.size() < 2 || std::fabs(verdict.change) < 1) {
    verdict.text = name + " is holding steady";
    return verdict;
  }
  verdict.steady = false;
  const bool falling = verdict.change < 0;
  // Debt points are already positive amounts owed: going from 500 to 300 is a change of -200,
  // which counts as falling and gets the good tone.
  if (view == WorthView::Liabilities) {
    verdict.text = falling ? "You're paying down debt" : "Debt is rising";
    verdict.tone = falling ? VerdictTone::Good : VerdictTone::Warning;
  } else {
    verdict.text = name + (falling ? " is sliding" : " is growing");
    verdict.tone = falling ? VerdictTone::Warning : VerdictTone::Good;
  }
  return verdict;
}

} // namespace quorrel::budgets
