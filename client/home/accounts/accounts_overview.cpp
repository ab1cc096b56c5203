// Drawing the accounts page from the rows and totals.
#include "client/home/accounts/accounts_overview.h"

#include "client/core/json_access.h"
#include "client/home/accounts/account_charts.h"
#include "client/home/accounts/account_icons.h"
#include "client/home/accounts/accounts_context.h"
#include "client/home/accounts/figures/account_caption.h"
#include "client/home/accounts/figures/breakdown.h"
#include "client/home/accounts/figures/current_totals.h"
#include "client/home/accounts/figures/institution_groups.h"
#include "client/home/accounts/figures/investment_values.h"
#include "client/home/accounts/sheet_links.h"
#include "client/web/icons.h"
#include "client/web/template_renderer.h"

#include <cmath>

namespace quorrel::accounts {
namespace {

// Builds the nested view data of the accounts page and renders it through one template. The
// context's rows are split into active and archived accounts, each set is grouped by institution,
// and each row becomes a card with its caption, balance and links. The same rows also feed the
// breakdown ring, whose centre shows the net figure from the totals. On the Portfolio tab only the
// tab flags and icons are set, so none of those figures are worked out.
constexpr std::string_view kTemplate = "home/accounts/accounts_page.html";

// A converted amount keeps its "~" elsewhere; the ring's centre reads without it.
std::string withoutApproximateMark(std::string text) {
  // Only a leading mark goes: "~$1,200" becomes "$1,200", and a text without one comes back
  // unchanged.
  if (text.starts_with("~")) text.erase(0, 1);
  return text;
}

std::string approximately(const std::string& amount) {
  std::string text = "~";
  text += amount;
  return text;
}

// The second figure of a card while the household keeps a foreign currency: a home-currency
// account in the foreign currency at the default rate, a foreign one in the home currency.
std::string secondFigure(const AccountsContext& context, const AccountRow& row) {
  const std::string& foreign = context.foreign();
  // No foreign currency means no second figure; card() leaves the key out when this text is empty.
  if (foreign.empty()) return {};
  if (row.currency == context.home()) {
    const double rate = context.converter.currencies().defaultRate;
    // The rate counts home units for one foreign unit, so 150 at a rate of 1.5 shows as 100.
    // Testing for "not above zero" stops zero, negative and NaN rates alike before the division.
    if (!(rate > 0)) return {};
    return approximately(context.format.format(row.nativeBalance / rate, foreign));
  }
  // Uses the row's balance, already in the home currency, where the branch above starts from the
  // native one.
  return approximately(context.format.format(row.balance, context.home()));
}

web::ViewData card(const AccountsContext& context, const AccountRow& row) {
  CaptionFacts facts;
  // Each fact is filled only for the rows it concerns, and the rest keep their defaults. They must
  // all be in place before accountCaption reads them below.
  if (row.kind == "brokerage")
    facts.invested = context.investments().accountNow(row.id, context.today);
  if (row.kind == "asset") facts.owedOnLinkedLoans = owedOnLinkedLoans(row.id, context.rows);
  if (row.active)
    facts.bills = monthlyBills(context.data.bills(), row.id, context.converter, context.today);
  const AccountCaption caption =
      accountCaption(row, facts, context.format, context.home(), context.locale());
  const std::string name(row.name);
  web::ViewData data;
  // The balance stays in the account's own currency. It counts as negative only from half a cent
  // below zero: -0.004 would round to 0.00 and is not marked, while -0.01 is. Cash rows take the
  // "cash" icon and kind whatever their stored kind says.
  data.set("id", row.id)
      .set("name", name)
      .set("href", historyAddress(row.id))
      .set("viewLabel", "View " + name + " history")
      .set("iconHtml", accountIconSvg(row.isCash ? "cash" : row.kind))
      .set("kind", row.isCash ? std::string_view("cash") : row.kind)
      .set("balance", context.format.format(row.nativeBalance, row.currency))
      .set("negative", row.nativeBalance < 0 && std::fabs(row.nativeBalance) >= 0.005)
      .set("caption", caption.text)
      .set("usage", caption.usage)
      // Set on every card: a card without it would read the page's list of archived accounts.
      .set("archived", !row.active);
  if (!caption.hint.empty()) data.set("hint", caption.hint);
  if (!caption.archivedLine.empty()) data.set("archivedLine", caption.archivedLine);
  if (const std::string second = secondFigure(context, row); !second.empty())
    data.set("second", second);
  // Only archived cards carry the edit right, and the delete query and the two button labels are
  // added only for a person who has it.
  if (!row.active) {
    const bool canEdit = context.canEdit(row);
    data.set("canEdit", canEdit);
    if (canEdit)
      data.set("deleteQuery", dialogQuery("delete", row.id))
          .set("restoreLabel", "Restore " + name)
          .set("deleteLabel", "Delete " + name);
  }
  return data;
}

web::ViewData blocksOf(const AccountsContext& context, std::span<const AccountRow> rows) {
  web::ViewData blocks = web::ViewData::list();
  // Blocks refer to their rows by pointer, so the rows behind the span must stay in place until
  // the cards are drawn.
  for (const AccountBlock& block : groupByInstitution(rows)) {
    web::ViewData cards = web::ViewData::list();
    for (const AccountRow* row : block.rows)
      cards.push(card(context, *row));
    web::ViewData data;
    data.set("grouped", block.grouped).set("cards", std::move(cards));
    // An ungrouped block has neither title nor subtotal. The subtotal is a home-currency sum,
    // which showHome turns into the display currency.
    if (block.grouped)
      data.set("title", block.title).set("subtotal", context.showHome(block.subtotal));
    blocks.push(std::move(data));
  }
  return blocks;
}

web::ViewData breakdownView(const AccountsContext& context, const CurrentTotals& totals) {
  const Breakdown breakdown = breakdownOf(context.rows, [&](const AccountRow& row) {
    return context.investments().accountNow(row.id, context.today);
  });
  web::ViewData view;
  // Set before the early return, so the net figure is there even when nothing can be drawn as a
  // ring.
  view.set("net",
           withoutApproximateMark(context.showHome(totals.net(), display::MoneyStyle::Adaptive)));
  // Without slices there is no largest one to index below, and a total that is zero, negative or
  // NaN cannot be divided into shares.
  if (breakdown.slices.empty() || !(breakdown.total > 0)) {
    view.set("empty", true);
    return view;
  }
  web::ViewData slices = web::ViewData::list();
  // Grows into one sentence describing the ring in words. Two slices give "Where your money sits:
  // Cash $300, 60%; Stocks $200, 40%", with the semicolon put before each slice but the first.
  std::string described = "Where your money sits:";
  for (std::size_t index = 0; index < breakdown.slices.size(); ++index) {
    const BreakdownSlice& slice = breakdown.slices[index];
    const std::string amount = context.showHome(slice.value);
    const std::string percent = std::to_string(slice.percent) + "%";
    described += std::string(index ? ";" : "") + " " + std::string(slice.label) + " " + amount +
                 ", " + percent;
    slices.push(web::ViewData()
                    .set("index", std::to_string(index))
                    .set("key", slice.key)
                    .set("label", slice.label)
                    .set("amount", amount)
                    .set("percent", percent)
                    .set("featured", index == breakdown.largest));
  }
  // The index is usable because the empty case has returned already. The ring starts on this
  // slice, and cycling is offered only when there is a second one to move to.
  const BreakdownSlice& largest = breakdown.slices[breakdown.largest];
  view.set("ringHtml", breakdownRingSvg(breakdown, breakdown.largest, described))
      .set("slices", std::move(slices))
      .set("featuredLabel", largest.label)
      .set("featuredAmount", context.showHome(largest.value))
      .set("featuredPercent", std::to_string(largest.percent) + "% · tap to cycle")
      .set("cycles", breakdown.slices.size() > 1);
  return view;
}

} // namespace

web::Html accountsOverview(const AccountsContext& context, AccountsTab tab) {
  web::ViewData data;
  data.set("plusHtml", web::iconSvg("plus"))
      .set("allTab", tab == AccountsTab::All)
      .set("portfolioTab", tab == AccountsTab::Portfolio)
      .set("portfolioIconHtml", accountIconSvg("brokerage"));
  if (tab == AccountsTab::All) {
    // Worked out once, for both the headline figures and the centre of the ring.
    const CurrentTotals totals = currentTotals(context.rows, context.investments(), context.today);
    // The grouping takes a contiguous span, so the rows are copied into two lists. Both are
    // complete before blocksOf runs, since a later push_back could move rows that blocks point to.
    std::vector<AccountRow> active, archived;
    for (const AccountRow& row : context.rows) {
      if (row.active) active.push_back(row);
      // Cash pots of a currency no longer tracked are not archived accounts: they come back by
      // themselves when it is tracked again.
      else if (!row.isCash)
        archived.push_back(row);
    }
    // hasAccounts looks at active rows alone, so a household with nothing but archived accounts
    // counts as having none.
    data.set("liquid", context.showHome(totals.liquid))
        .set("liabilities", context.showHome(totals.liabilities))
        .set("breakdown", breakdownView(context, totals))
        .set("blocks", blocksOf(context, active))
        .set("hasAccounts", !active.empty());
    // The archived section is left out altogether when there is nothing to put in it.
    if (!archived.empty())
      data.set("archived", web::ViewData()
                               .set("count", std::to_string(archived.size()))
                               .set("blocks", blocksOf(context, archived)));
  }
  return context.page.services.templates.render(kTemplate, data);
}

} // namespace quorrel::accounts
