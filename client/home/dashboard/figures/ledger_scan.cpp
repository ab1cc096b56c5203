// The dashboard's single pass over transactions, transfers and counted bill occurrences.
#include "client/home/dashboard/figures/ledger_scan.h"

#include "client/core/cash_accounts.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_balances.h"
#include "client/core/operations/finance_data.h"
#include "client/home/dashboard/figures/bill_states.h"
#include "client/home/dashboard/figures/entry_fields.h"
#include "client/home/display/currency_conversion.h"

#include <algorithm>
#include <unordered_map>

namespace quorrel::dashboard {
namespace {

// The slot of an effect on the day `key`: the first point on or after it, else the last slot.
// An entry without a date counts from the start.
std::size_t slotOf(int key, const FigureWindow& window) {
  // The binary search needs the keys in ascending order. With the last two points at 20261130 and
  // 20261215, key 20261201 lands in slot 12, 20261220 in slot 13 past the points, and 0 in slot 0.
  // Where several points share a date, the first of them takes the effect, and later ones get it
  // through the running sum in balanceAt.
  const auto& points = window.pointKeys;
  return static_cast<std::size_t>(std::lower_bound(points.begin(), points.end(), key) -
                                  points.begin());
}

std::size_t slotOf(std::string_view date, const FigureWindow& window) {
  return slotOf(dayKey(date), window);
}

// Keeps a short list sorted by creation time, newest first, while entries stream through, which
// spares sorting the whole list of transactions. It holds views and pointers, so the entries must
// outlive it and what take() returns.
class NewestEntries {
public:
  void offer(std::string_view createdAt, const json::Value& entry) {
    // With the list full, an entry older than the last one held cannot get in. An equal time must
    // go on, because a tie places the new entry ahead of the held one.
    if (entries_.size() == kRecentEntries && createdAt < entries_.back().first) return;
    // Before every entry created at the same time or earlier: the later one in the list wins.
    const auto place = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const auto& held) { return held.first <= createdAt; });
    entries_.insert(place, {createdAt, &entry});
    // The insertion may leave nine entries for a moment; the last, which is the oldest, then goes.
    if (entries_.size() > kRecentEntries) entries_.pop_back();
  }
  std::vector<const json::Value*> take() const {
    std::vector<const json::Value*> newest;
    for (const auto& held : entries_)
      newest.push_back(held.second);
    return newest;
  }

private:
  std::vector<std::pair<std::string_view, const json::Value*>> entries_;
};

// Finds a ledger by account id so that entries and transfers can add to it directly. It points
// into the vector's elements, so the vector must not grow or be reordered while the index is in
// use.
class AccountIndex {
public:
  explicit AccountIndex(std::vector<AccountLedger>& accounts) {
    for (AccountLedger& ledger : accounts)
      byId_.emplace(ledger.id, &ledger);
  }
  AccountLedger* find(std::string_view id) const {
    // An empty id matches no ledger, since activeAccounts leaves out accounts without one.
    if (id.empty()) return nullptr;
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
  }

private:
  std::unordered_map<std::string_view, AccountLedger*> byId_;
};

std::vector<AccountLedger> activeAccounts(const json::Value& accounts) {
  std::vector<AccountLedger> ledgers;
  for (const json::Value& account : accounts.GetArray()) {
    // The object check has to come first, as the calls after it read members of the account.
    if (!account.IsObject() || !isActiveAccount(account)) continue;
    const std::string_view id = json::stringMember(account, "id");
    if (id.empty()) continue;
    AccountLedger ledger;
    ledger.account = &account;
    ledger.id = id;
    ledger.kind = json::stringMember(account, "kind");
    ledger.currency = json::stringMember(account, "currency");
    ledger.openingBalance = json::numberMember(account, "openingBalance").value_or(0);
    ledgers.push_back(ledger);
  }
  return ledgers;
}

// The occurrences of bills that count as paid and have no entry of their own move balances too.
void addBillEffects(const operations::FinanceData& data, const FigureWindow& window,
                    double defaultRate, std::vector<AccountLedger>& accounts) {
  // Without bills there is nothing to count, so the payments are not read either.
  if (data.bills().Empty()) return;
  const BillPayments payments(data.billPayments());
  for (AccountLedger& ledger : accounts) {
    if (ledger.isAsset()) continue;
    for (const DatedEffect& counted :
         countedBillEffects(data.bills(), payments, *ledger.account, window.today, defaultRate))
      ledger.effects[slotOf(counted.date, window)] += counted.effect;
  }
}

void addTransfers(const json::Value& transfers, const FigureWindow& window,
                  const AccountIndex& index) {
  for (const json::Value& transfer : transfers.GetArray()) {
    const std::size_t slot = slotOf(json::stringMember(transfer, "date"), window);
    // Each side is looked up on its own, so a transfer with one side outside the scanned accounts
    // still moves the other.
    for (const char* side : {"fromAccountId", "toAccountId"}) {
      AccountLedger* ledger = index.find(json::stringMember(transfer, side));
      // Assets take no transfers.
      if (ledger && !ledger->isAsset())
        ledger->effects[slot] += operations::transferEffect(transfer, ledger->id);
    }
  }
}

} // namespace

double AccountLedger::balanceAt(std::size_t point, const FigureWindow& window) const {
  if (isAsset()) {
    const json::Value* history = json::arrayMember(*account, "valueHistory");
    if (!history || history->Empty()) return openingBalance;
    const std::string_view date = window.pointDates[point];
    double value = 0;
    for (const json::Value& recorded : history->GetArray()) {
      // Stopping at the first later record relies on the history being in ascending date order.
      // With 100 recorded on 2026-01-10 and 120 on 2026-03-05, a point on 2026-02-28 gives 100.
      if (json::stringMember(recorded, "date") > date) break;
      value = json::numberMember(recorded, "value").value_or(0);
    }
    return value;
  }
  double balance = openingBalance;
  // Each slot holds just the effects since the point before, so a balance is the sum of all slots
  // up to and including its own. Point 0 adds slot 0 alone, and the slot after the last point is
  // not reached for a valid point.
  for (std::size_t slot = 0; slot <= point; ++slot)
    balance += effects[slot];
  return balance;
}

double AccountLedger::currentBalance() const {
  if (isAsset()) return openingBalance;
  double balance = openingBalance;
  // Unlike balanceAt, this includes the last slot, so entries dated after the last point count
  // here.
  for (double effect : effects)
    balance += effect;
  return balance;
}

LedgerScan scanLedger(const operations::FinanceData& data,
                      const display::CurrencyConverter& converter, const FigureWindow& window) {
  LedgerScan scan;
  scan.accounts = activeAccounts(data.accounts());
  // The accounts must be complete before the index is built, because it keeps pointers to them.
  // The scan keeps pointers into the data as well, so the data must outlive the result.
  const AccountIndex index(scan.accounts);
  const double defaultRate = converter.currencies().defaultRate;
  NewestEntries newest;

  for (const json::Value& entry : data.transactions().GetArray()) {
    if (!entry.IsObject()) continue;
    const EntryFields fields = readEntryFields(entry);
    // Offered before the account is looked up, so an entry of an inactive account, an asset or no
    // account can still be among the newest.
    newest.offer(fields.createdAt, entry);
    const int day = dayKey(fields.date);
    AccountLedger* ledger = index.find(fields.accountId);
    // Assets take no entries.
    if (ledger && !ledger->isAsset())
      ledger->effects[slotOf(day, window)] +=
          effectOnAccount(fields, ledger->currency, defaultRate);
  }
  scan.newest = newest.take();
  // Transfers and bills add to the same slots as the entries above, so balances are complete only
  // after both calls.
  addTransfers(data.transfers(), window, index);
  addBillEffects(data, window, defaultRate, scan.accounts);
  return scan;
}

} // namespace quorrel::dashboard
