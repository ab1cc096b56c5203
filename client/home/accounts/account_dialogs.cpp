// Filling and reading the account's dialogs.
#include "client/home/accounts/account_dialogs.h"

#include "client/core/json_access.h"
#include "client/home/accounts/accounts_context.h"
#include "client/home/accounts/figures/account_kinds.h"
#include "client/home/accounts/figures/closing_plan.h"
#include "client/home/display/typed_amounts.h"
#include "client/web/icons.h"
#include "client/web/template_renderer.h"

#include <algorithm>
#include <cmath>

namespace quorrel::accounts {
namespace {

// Turns posted form fields into choices or amounts, and those into the view data of the archive,
// delete, reconcile and cash dialogs. For archiving, archiveChoices settles the fields into
// targets first, and the dialog and the check on whether archiving may go ahead both work from
// that result. An empty target there means that the item is not moved. Reconciling and cash
// counting share one reading of the typed amount, which keeps the text beside the number so that
// unreadable input can be shown again. They describe an effect only when that number is present.
std::string field(const web::Parameters& fields, std::string_view name) {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

// Tells a field that was sent empty from one that was not sent, which field() cannot do. The
// defaults below apply only to the latter.
bool posted(const web::Parameters& fields, std::string_view name) {
  return std::any_of(fields.begin(), fields.end(),
                     [&](const auto& pair) { return pair.first == name; });
}

bool listed(const std::vector<const AccountRow*>& candidates, std::string_view id) {
  return std::any_of(candidates.begin(), candidates.end(),
                     [&](const AccountRow* row) { return row->id == id; });
}

// The posted choice of a loose end: its target when "move" is chosen (the first candidate when
// the posted one is no longer listed), else none. Without a posted choice, moving is the default
// whenever there is somewhere to move to.
std::string chosenTarget(const web::Parameters& fields, std::string_view choice,
                         std::string_view target, const std::vector<const AccountRow*>& candidates,
                         bool moveByDefault = true) {
  // Besides meaning that nothing can be moved, this guarantees that front() below has an element.
  if (candidates.empty()) return {};
  // Once a choice is posted, any value other than "move" declines the move; the default no longer
  // plays a part.
  const bool move = posted(fields, choice) ? field(fields, choice) == "move" : moveByDefault;
  if (!move) return {};
  const std::string posted = field(fields, target);
  return listed(candidates, posted) ? posted : std::string(candidates.front()->id);
}

// `chosen` is the settled target, so the option marked as selected agrees with the choice that
// will be acted on.
web::ViewData options(const std::vector<const AccountRow*>& candidates, std::string_view chosen) {
  web::ViewData list = web::ViewData::list();
  for (const AccountRow* row : candidates)
    list.push(web::ViewData()
                  .set("value", row->id)
                  .set("label", row->name)
                  .set("selected", row->id == chosen));
  return list;
}

web::Html render(const AccountsContext& context, std::string_view name, const web::ViewData& data) {
  return context.page.services.templates.render("home/accounts/" + std::string(name), data);
}

// The members that the dialogs share; each dialog adds its own to the returned data before
// rendering.
web::ViewData base(const AccountRow& row, std::string_view dialog, std::string_view error) {
  web::ViewData data;
  data.set("id", row.id)
      .set("dialog", dialog)
      .set("name", row.name)
      .set("closeIconHtml", web::iconSvg("x"));
  // Only a message is set: an empty text would still open the template's sections.
  if (!error.empty()) data.set("error", error);
  return data;
}

// Only exactly 1 takes the singular wording. The deletion lines call this for counts other than
// zero.
std::string counted(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

} // namespace

ArchiveChoices archiveChoices(const AccountsContext& context, const AccountRow& row,
                              const web::Parameters& fields) {
  // Choices for loose ends that the account does not have keep their initial values, whatever was
  // posted for them.
  const ArchiveLooseEnds ends = archiveLooseEnds(context.data, row, context.rows);
  ArchiveChoices choices;
  if (ends.offersBalance)
    choices.balanceTarget =
        chosenTarget(fields, "balanceChoice", "balanceTarget", ends.sameCurrency);
  if (ends.offersSale) {
    // Unlike a move, a sale is never assumed: it must be posted, and there must be a same-currency
    // account to receive the money. That second condition also makes front() valid further down.
    choices.sold = !ends.sameCurrency.empty() && field(fields, "saleChoice") == "sold";
    // A posted text is kept as typed, even when empty, so a field the person cleared is not filled
    // again. Otherwise a positive balance is suggested, and a zero or negative one leaves the
    // field blank.
    choices.proceeds =
        posted(fields, "proceeds")
            ? field(fields, "proceeds")
            : (row.nativeBalance > 0
                   ? display::typedAmountText(row.nativeBalance, row.currency, context.locale())
                   : std::string());
    if (choices.sold) {
      const std::string target = field(fields, "proceedsTarget");
      // A target that is no longer listed gives way to the first account in the same currency, as
      // for the other moves.
      choices.proceedsTarget =
          listed(ends.sameCurrency, target) ? target : std::string(ends.sameCurrency.front()->id);
    }
  }
  // Holdings can go only to the listed brokerages, while bills and goals below choose among the
  // spendable accounts.
  if (ends.holdings)
    choices.holdingsTarget =
        chosenTarget(fields, "holdingsChoice", "holdingsTarget", ends.brokerages);
  if (ends.bills)
    choices.billsTarget = chosenTarget(fields, "billsChoice", "billsTarget", ends.spendable);
  if (ends.goals)
    choices.goalsTarget = chosenTarget(fields, "goalsChoice", "goalsTarget", ends.spendable);
  return choices;
}

std::optional<double> saleProceeds(const AccountsContext& context, const ArchiveChoices& choices) {
  // The text is read in the context's locale, the same one used to write the suggested amount, so
  // an untouched suggestion is read by the rules it was written with.
  const display::TypedNumber number = display::readTypedNumber(choices.proceeds, context.locale());
  // The negated comparison turns away zero, negative amounts and NaN alike; a sale needs real
  // proceeds.
  if (!number.readable() || !std::isfinite(number.value) || !(number.value > 0))
    return std::nullopt;
  return number.value;
}

bool canArchive(const AccountsContext& context, const ArchiveChoices& choices) {
  // Only a sale can hold archiving back. The other loose ends are complete either way, since an
  // empty target is itself an answer.
  if (!choices.sold) return true;
  return !choices.proceedsTarget.empty() && saleProceeds(context, choices).has_value();
}

web::Html archiveDialog(const AccountsContext& context, const AccountRow& row,
                        const ArchiveChoices& choices, std::string_view error) {
  // Worked out again from the context and not carried in `choices`, so pass the same row and
  // context that archiveChoices was given; otherwise the targets may not match the lists shown.
  const ArchiveLooseEnds ends = archiveLooseEnds(context.data, row, context.rows);
  web::ViewData data = base(row, "archive", error);
  data.set("nothing", !ends.any()).set("canArchive", canArchive(context, choices));
  if (ends.offersBalance) {
    // The sign picks the wording: a balance of -250 offers "Pay it off from" and "Write it off",
    // while 250 offers "Move it to" and "Let it drop off".
    const bool owed = ends.balance < 0;
    web::ViewData balance;
    balance.set("amount", context.format.format(ends.balance, row.currency))
        .set("hasTargets", !ends.sameCurrency.empty())
        .set("move", !choices.balanceTarget.empty())
        .set("moveLabel", owed ? "Pay it off from" : "Move it to")
        .set("moveHint", owed ? "Pays this balance off from the account you pick."
                              : "Transfers the balance to the account you pick, zeroing this one.")
        .set("dropLabel", owed ? "Write it off" : "Let it drop off")
        .set("targets", options(ends.sameCurrency, choices.balanceTarget));
    data.set("balance", std::move(balance));
  }
  if (ends.offersSale) {
    web::ViewData sale;
    sale.set("sold", choices.sold)
        .set("hasTargets", !ends.sameCurrency.empty())
        .set("proceeds", choices.proceeds)
        .set("currency", row.currency)
        .set("targets", options(ends.sameCurrency, choices.proceedsTarget));
    data.set("sale", std::move(sale));
  }
  if (ends.holdings) {
    web::ViewData holdings;
    holdings.set("move", !choices.holdingsTarget.empty())
        .set("hasTargets", !ends.brokerages.empty())
        .set("targets", options(ends.brokerages, choices.holdingsTarget));
    data.set("holdings", std::move(holdings));
  }
  if (ends.bills) {
    // Picks singular or plural wording for the three hints together.
    const bool one = ends.bills == 1;
    web::ViewData bills;
    bills.set("move", !choices.billsTarget.empty())
        .set("hasTargets", !ends.spendable.empty())
        .set("targets", options(ends.spendable, choices.billsTarget))
        .set("moveHint", one ? "The bill moves to the account you pick and keeps running."
                             : "The bills move to the account you pick and keep running.")
        .set("leaveHint", one ? "The bill pauses until you restore or reassign."
                              : "The bills pause until you restore or reassign.")
        .set("noneHint", one ? "No other account — the bill pauses while archived."
                             : "No other account — the bills pause while archived.");
    data.set("bills", std::move(bills));
  }
  if (ends.goals) {
    web::ViewData goals;
    goals.set("move", !choices.goalsTarget.empty())
        .set("hasTargets", !ends.spendable.empty())
        .set("targets", options(ends.spendable, choices.goalsTarget));
    data.set("goals", std::move(goals));
  }
  return render(context, "archive_dialog.html", data);
}

web::Html deleteDialog(const AccountsContext& context, const AccountRow& row,
                       std::string_view error) {
  // Each kind of record gets a line only when its count is not zero, so an account with nothing
  // attached yields an empty list under a title.
  const DeletionCounts counts = deletionCounts(context.data, row.id);
  web::ViewData data = base(row, "delete", error);
  web::ViewData lines = web::ViewData::list();
  if (counts.transactions)
    lines.push(
        web::ViewData().set("text", counted(counts.transactions, "transaction will be deleted",
                                            "transactions will be deleted")));
  if (counts.holdings)
    lines.push(web::ViewData().set(
        "text", counted(counts.holdings, "holding will be deleted", "holdings will be deleted")));
  if (counts.keptTransfers)
    lines.push(web::ViewData().set(
        "text",
        counted(counts.keptTransfers,
                "transfer with another account you're keeping stays — that account's balance is "
                "preserved.",
                "transfers with another account you're keeping stay — that account's balance is "
                "preserved.")));
  data.set("title", "Delete " + std::string(row.name) + "?").set("counts", std::move(lines));
  return render(context, "delete_dialog.html", data);
}

CountedAmount countedAmount(const AccountsContext& context, std::string_view typed) {
  CountedAmount amount;
  amount.typed = std::string(typed);
  const display::TypedNumber number = display::readTypedNumber(typed, context.locale());
  // Zero is accepted here, unlike in saleProceeds, since an empty wallet or a settled debt is a
  // proper figure. Negative or unreadable input leaves `value` unset while `typed` keeps the text.
  if (number.readable() && std::isfinite(number.value) && number.value >= 0)
    amount.value = number.value;
  return amount;
}

double statementBalance(const AccountRow& row, double entered) {
  // People enter what they owe as a positive figure, while the tracked balance of such an account
  // is negative: 320.50 entered for an account that owes money becomes -320.50.
  return owesMoney(row.kind) ? -entered : entered;
}

std::string prefilledStatement(const AccountsContext& context, const AccountRow& row) {
  // Without an earlier reconciliation the field starts empty; no guess is made from the tracked
  // balance.
  const std::optional<double> stored = json::numberMember(*row.account, "reconciledBalance");
  if (!stored) return {};
  // Drops the sign that statementBalance puts back for accounts that owe money: a stored -320.50
  // is shown as 320.50 and is read as -320.50 again.
  return display::typedAmountText(std::fabs(*stored), row.currency, context.locale());
}

web::Html reconcileDialog(const AccountsContext& context, const AccountRow& row,
                          const std::string& typed, std::string_view error, bool failed) {
  const CountedAmount amount = countedAmount(context, typed);
  web::ViewData data = base(row, "reconcile", error);
  data.set("amountLabel",
           owesMoney(row.kind) ? "Balance owed on your statement" : "Balance your statement shows")
      .set("amount", typed)
      .set("currency", row.currency)
      .set("tracked", context.format.format(row.nativeBalance, row.currency))
      .set("failed", failed);
  // While the text is not a usable amount no effect is described, but the typed text still goes
  // back into the field.
  if (amount.value) {
    const double balance = statementBalance(row, *amount.value);
    // Less than half a cent apart counts as equal, so that floating-point residue does not
    // announce a change: 100.004 matches 100.
    data.set("effect", std::fabs(balance - row.nativeBalance) < 0.005
                           ? std::string("That already matches the tracked balance, so there's "
                                         "nothing to change.")
                           : "Sets the starting balance so " + std::string(row.name) + " reads " +
                                 context.format.format(balance, row.currency) + " as of today.");
  }
  return render(context, "reconcile_dialog.html", data);
}

web::Html cashDialog(const AccountsContext& context, const AccountRow& row,
                     const std::string& typed, std::string_view error, bool failed) {
  const CountedAmount amount = countedAmount(context, typed);
  web::ViewData data = base(row, "cash", error);
  data.set("intro", "Count the physical cash in " + std::string(row.name) +
                        " and enter the total. Any gap is logged as an untracked adjustment so "
                        "your cash-on-hand stays exact — without quietly losing the difference.")
      .set("amount", typed)
      .set("currency", row.currency)
      .set("ledger", context.format.format(row.nativeBalance, row.currency))
      .set("failed", failed);
  if (amount.value) {
    // Rounding to four decimals clears binary residue, such as the 0.19999999999999998 that 0.3 -
    // 0.1 gives. The sign is counted minus ledger: 80 counted against 100 gives -20, a payment,
    // and 120 gives 20, income.
    const double gap = std::round((*amount.value - row.nativeBalance) * 10000) / 10000;
    // Formatted without its sign, because the sentences below already say which way the money
    // went.
    const std::string size = context.format.format(std::fabs(gap), row.currency);
    // Tested before the sign, so that a gap of -0.003 reads as a match and not as a tiny payment.
    if (std::fabs(gap) < 0.005)
      data.set("effect", "That matches the ledger — nothing to reconcile.");
    else if (gap < 0)
      data.set("effect", "Books a " + size +
                             " untracked payment — cash you spent or lost without logging it.");
    else
      data.set("effect", "Books " + size +
                             " of untracked income — money on hand the ledger didn't know about.");
  }
  return render(context, "cash_dialog.html", data);
}

} // namespace quorrel::accounts
