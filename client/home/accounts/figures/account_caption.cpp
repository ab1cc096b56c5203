// Choosing and writing an account card's caption.
#include "client/home/accounts/figures/account_caption.h"

#include "client/core/json_access.h"
#include "client/home/accounts/figures/account_kinds.h"
#include "client/home/accounts/figures/locale_date_text.h"
#include "client/home/display/money_format.h"

#include <algorithm>
#include <cmath>

namespace quorrel::accounts {

// Chooses what an account card says by testing cases in a fixed order and returning at the first
// that applies, so moving a case changes which fact wins. A case whose figure is missing or not
// above zero falls through to the later ones, ending at the kind's name or the reconciled note.
// Card usage and reconciled amounts are written in the account's own currency, the other amounts
// in the home currency.
std::optional<int> limitUsedPercent(const json::Value& card, double nativeBalance) {
  const std::optional<double> limit = json::numberMember(card, "creditLimit");
  // Written as a negated comparison so that NaN is refused along with zero and negative limits,
  // before the division.
  if (!limit || !(*limit > 0)) return std::nullopt;
  // Adding 0.5 before the floor rounds halves up: a balance of -255 on a limit of 1000 gives 25.5
  // and reads 26. A card in credit gives 0, and one over its limit gives more than 100.
  return static_cast<int>(std::floor(std::max(0.0, -nativeBalance) / *limit * 100 + 0.5));
}

AccountCaption accountCaption(const AccountRow& row, const CaptionFacts& facts,
                              const display::MoneyFormat& format, std::string_view home,
                              std::string_view localeTag) {
  using display::MoneyStyle;
  const json::Value& account = *row.account;
  AccountCaption caption;
  // Tested first, so an archived account shows no money figure whatever its kind.
  if (!row.active) {
    caption.text = kindLabel(row.kind);
    const std::string date =
        localeDateText(json::stringMember(account, "archivedAt"), "yMMMd", localeTag);
    caption.archivedLine = date.empty() ? "Archived" : "Archived · " + date;
    return caption;
  }
  // The card gets the compact amount and the tooltip the full one. A brokerage with nothing
  // invested goes on to the bill and reconciled cases.
  if (row.kind == "brokerage" && facts.invested > 0) {
    caption.text = format.format(facts.invested, home, MoneyStyle::Compact) + " invested";
    caption.hint = format.format(facts.invested, home) + " held in investments";
    return caption;
  }
  if (row.kind == "card") {
    if (const std::optional<int> used = limitUsedPercent(account, row.nativeBalance)) {
      // The limit is present here, because a percentage is returned only when it is.
      const double limit = *json::numberMember(account, "creditLimit");
      caption.text = std::to_string(*used) + "% used";
      caption.hint = format.format(std::max(0.0, -row.nativeBalance), row.currency) + " of the " +
                     format.format(limit, row.currency) + " limit in use";
      caption.usage = true;
      return caption;
    }
  }
  if (row.kind == "asset" && facts.owedOnLinkedLoans > 0) {
    // Both amounts are in the home currency. Equity can be negative: a value of 200 with 250 owed
    // gives -50.
    caption.text =
        format.format(row.balance - facts.owedOnLinkedLoans, home, MoneyStyle::Compact) + " equity";
    caption.hint = format.format(row.balance, home) + " value − " +
                   format.format(facts.owedOnLinkedLoans, home) + " owed on linked loans";
    return caption;
  }
  if (facts.bills.any()) {
    caption.text =
        format.format(facts.bills.income - facts.bills.bills, home, MoneyStyle::SignedCompact) +
        "/mo";
    // Names only the sides above zero, with the separator added only when income was written
    // first.
    std::string hint;
    if (facts.bills.income > 0)
      hint = "Est. income ~" + format.format(facts.bills.income, home) + "/mo";
    if (facts.bills.bills > 0)
      hint += (hint.empty() ? "" : " · ") + std::string("Est. bills ~") +
              format.format(facts.bills.bills, home) + "/mo";
    caption.hint = std::move(hint);
    return caption;
  }
  const std::optional<double> reconciled = json::numberMember(account, "reconciledBalance");
  // Tests for presence, not value, so an account reconciled to a balance of 0 still reads as
  // reconciled.
  if (!reconciled) {
    caption.text = kindLabel(row.kind);
    return caption;
  }
  caption.text = "Reconciled";
  caption.hint = "Reconciled to bank: " + format.format(*reconciled, row.currency);
  const std::string date =
      localeDateText(json::stringMember(account, "reconciledOn"), "yMMMd", localeTag);
  if (!date.empty()) caption.hint += " · as of " + date;
  return caption;
}

} // namespace quorrel::accounts
