// The accounts and balances of the home page, formatted in the household's locale and display
// currency.
#include "client/home/dashboard/home_page.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_balances.h"
#include "client/core/operations/shared_household.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/display_money.h"
#include "client/home/display/display_state.h"
#include "client/web/template_renderer.h"

#include <array>
#include <cmath>

namespace quorrel::home {

namespace {

// Renders the home page from the household document. homePage first asks hasNoAccountsYet whether
// there is anything to list, then turns each active account into a template row with its kind
// label and its balance in the display currency. The same activity test serves both steps, so a
// closed account neither fills the page nor appears on it. Balances are computed from the document
// on each request.
struct KindLabel {
  std::string_view kind;
  std::string_view label;
};

constexpr std::array<KindLabel, 8> kKindLabels{{
    {"bank", "Bank account"},
    {"savings", "Savings"},
    {"brokerage", "Brokerage"},
    {"card", "Credit card"},
    {"loan", "Loan"},
    {"cash", "Physical cash"},
    {"other", "Account"},
    {"asset", "Asset"},
}};

// An account counts as open unless it says `active: false`.
bool isActive(const json::Value& account) {
  const json::Value* active = json::member(account, "active");
  // A missing or non-boolean value also counts as open, so only an explicit false hides an
  // account.
  return active == nullptr || !active->IsBool() || active->GetBool();
}

// Both tests are needed: a cash account with any other id is treated like an ordinary account and
// counts even when empty.
bool isAutomaticCash(const json::Value& account) {
  return json::stringMember(account, "kind") == "cash" &&
         json::stringMember(account, "id").starts_with("sys-cash-");
}

} // namespace

std::string_view accountKindLabel(std::string_view kind) {
  for (const KindLabel& label : kKindLabels)
    if (label.kind == kind) return label.label;
  return "Account";
}

bool hasNoAccountsYet(const json::Value& document) {
  const json::Value* accounts = json::arrayMember(document, "accounts");
  if (accounts == nullptr) return true;
  for (const json::Value& account : accounts->GetArray()) {
    if (!account.IsObject() || !isActive(account)) continue;
    // Any other account settles the answer at once, whatever its balance. An automatic one counts
    // from half a cent in either direction, so 0.004 left over from floating-point sums is still
    // nothing.
    if (!isAutomaticCash(account) ||
        std::abs(operations::accountBalance(document, account)) >= 0.005)
      return false;
  }
  return true;
}

web::PageResult homePage(const web::PageRequest& request) {
  const operations::FinanceData household = request.services.household.data();
  const display::DisplayState& displayState = request.services.display;
  // Static, so the reference below stays valid when the household has no document; the page then
  // renders with no accounts.
  static const json::Value emptyDocument(rapidjson::kObjectType);
  const json::Value& document = household.document() ? *household.document() : emptyDocument;

  const display::HouseholdMoney money = display::householdMoneyOf(document);
  const display::CurrencyConverter converter(money);
  const display::MoneyFormat format(converter.currencies().locale, displayState.masking());
  const display::DisplayMoney shown(converter, format, displayState.displayCurrency());
  const std::string today = localToday();

  web::ViewData accounts = web::ViewData::list();
  // Once one account counts, the loop lists every active one, including automatic cash accounts
  // that hold nothing.
  if (!hasNoAccountsYet(document)) {
    for (const json::Value& account : household.accounts().GetArray()) {
      if (!account.IsObject() || !isActive(account)) continue;
      const double balance = operations::accountBalance(document, account);
      const std::string_view currency = json::stringMember(account, "currency");
      // A balance is a present value, so it converts at today's rate; the 0 means it brings no
      // rate of its own.
      const display::MoneyRecord record{balance, currency, 0, today};
      web::ViewData row;
      row.set("id", json::stringMember(account, "id"))
          .set("name", json::stringMember(account, "name"))
          .set("kind", accountKindLabel(json::stringMember(account, "kind")))
          .set("balance", shown.show(record))
          .set("negative", balance <= -0.005);
      // An account in another currency also shows what it holds in its own.
      if (converter.currencyOf(record) != shown.currency())
        row.set("nativeBalance", format.format(balance, converter.currencyOf(record)));
      accounts.push(std::move(row));
    }
  }

  web::ViewData data;
  // The calls in the chain run left to right, so the list is checked for rows before the next call
  // moves it away.
  data.set("hasAccounts", !accounts.values().empty())
      .set("accounts", std::move(accounts))
      .set("displayCurrency", shown.currency());
  return {request.services.templates.render("home/dashboard/home_page.html", data)};
}

} // namespace quorrel::home
