// The line under an account's name on its card: the one fact that matters most for it.
#pragma once

#include "client/home/accounts/figures/account_facts.h"
#include "client/home/accounts/figures/account_rows.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorrel::display {
class MoneyFormat;
}

namespace quorrel::accounts {

struct CaptionFacts {
  double invested = 0;          // a brokerage's investments now, in the home currency
  double owedOnLinkedLoans = 0; // an asset's, in the home currency
  MonthlyBills bills;           // in the home currency
};

struct AccountCaption {
  std::string text;
  std::string hint;         // a longer explanation, for the tooltip; may be empty
  std::string archivedLine; // "Archived · {date}" for an archived account
  bool usage = false;       // the text is a card's "{n}% used"
};

// The first that applies: an archived account's kind and the date it was archived; a
// brokerage's investments ("$12.3k invested"); a card's share of its limit in use ("25% used");
// an asset's equity after its linked loans; the monthly net of its bills ("+$1.2k/mo"); its kind,
// or "Reconciled" once reconciled to a statement.
AccountCaption accountCaption(const AccountRow& row, const CaptionFacts& facts,
                              const display::MoneyFormat& format, std::string_view home,
                              std::string_view localeTag);

// A card's share of its credit limit in use, in percent: max(0, −balance) ÷ limit, rounded; none
// without a limit above 0.
std::optional<int> limitUsedPercent(const json::Value& card, double nativeBalance);

} // namespace quorrel::accounts
