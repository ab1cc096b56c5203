// Reading the payoff panel's fields and writing its projection.
#include "client/home/accounts/payoff_panel.h"

#include "client/core/json_access.h"
#include "client/home/accounts/accounts_context.h"
#include "client/home/accounts/figures/locale_date_text.h"
#include "client/home/accounts/figures/payoff_outlook.h"
#include "client/home/display/locale_numbers.h"
#include "client/home/display/typed_amounts.h"
#include "client/web/template_renderer.h"

#include <algorithm>
#include <cmath>

namespace quorrel::accounts {
namespace {

// Turns the typed rate, payment and extra into the sentences and year table of the payoff result.
// The fields stay text, whether prefilled from the account or taken from the request, until
// payoffResult reads them in the page's locale and hands the numbers to payoffOutlook. payoffPanel
// returns the same fields together with that rendered result, so the inputs and the figures beside
// them come from one set of values.
constexpr std::string_view kResultTemplate = "home/accounts/payoff_result.html";

// The first parameter of that name wins; an absent one gives the same empty text as a field left
// blank.
std::string parameter(const web::Parameters& parameters, std::string_view name) {
  for (const auto& [key, value] : parameters)
    if (key == name) return value;
  return {};
}

// A typed number; none when empty or unreadable.
std::optional<double> typed(std::string_view text, std::string_view locale) {
  const display::TypedNumber number = display::readTypedNumber(text, locale);
  if (!number.readable() || !std::isfinite(number.value)) return std::nullopt;
  return number.value;
}

// "19.99", "20", "7.5": two decimals at most, without trailing zeros.
std::string percentText(double percent, std::string_view locale) {
  std::string text = display::LocaleNumbers(locale).fixed(percent, 2);
  const char mark = display::decimalMarkOf(locale);
  // Zeros are trimmed only when a decimal mark is present, or a whole number such as "100" would
  // lose its own. "20.00" becomes "20." and then "20".
  if (text.find(mark) != std::string::npos) {
    while (!text.empty() && text.back() == '0')
      text.pop_back();
    if (!text.empty() && text.back() == mark) text.pop_back();
  }
  return text;
}

// localeDateText needs a full date, so the first of the month is added; the skeleton leaves the
// day out again. "2026-12" reads "Dec 2026" in en-US.
std::string monthYear(std::string_view month, std::string_view locale) {
  return localeDateText(std::string(month) + "-01", "yMMM", locale);
}

// What the account's interest charges of this year came to, in the home currency.
double interestThisYear(const AccountsContext& context, const AccountRow& row) {
  // An entry belongs to this year when its date text begins with the same four characters as
  // today's.
  const std::string_view year = std::string_view(context.today).substr(0, 4);
  double total = 0;
  for (const json::Value& entry : context.data.transactions().GetArray()) {
    if (!entry.IsObject() || json::stringMember(entry, "accountId") != row.id ||
        json::stringMember(entry, "type") != "payment" ||
        json::stringMember(entry, "category") != "interest" || json::isTrue(entry, "hidden") ||
        !json::stringMember(entry, "date").starts_with(year))
      continue;
    // Each entry is converted before it is added, since entries may be in different currencies.
    total += context.converter.toHome(display::moneyRecordOf(entry)).amount;
  }
  return total;
}

} // namespace

PayoffFields prefilledPayoff(const AccountsContext& context, const AccountRow& row) {
  PayoffFields fields;
  // The account stores the rate as a fraction: 0.1999 becomes 1999 and then 19.99. An APR of 0 is
  // prefilled too, as it is a real rate.
  if (const std::optional<double> apr = json::numberMember(*row.account, "apr"))
    fields.apr = percentText(std::round(*apr * 10000) / 100, context.locale());
  // A minimum payment of 0 or less leaves the field empty, as payoffOutlook could not run on it.
  if (const std::optional<double> payment = json::numberMember(*row.account, "minimumPayment");
      payment && *payment > 0)
    fields.payment = display::typedAmountText(*payment, row.currency, context.locale());
  return fields;
}

PayoffFields payoffFieldsFrom(const web::Parameters& parameters) {
  return {parameter(parameters, "apr"), parameter(parameters, "payment"),
          parameter(parameters, "extra")};
}

web::Html payoffResult(const AccountsContext& context, const AccountRow& row,
                       const PayoffFields& fields) {
  const std::string& locale = context.locale();
  const auto money = [&](double amount) { return context.format.format(amount, row.currency); };
  // Debt is a negative balance: -450 means 450 owed, while an account in credit owes 0.
  const double owed = std::max(0.0, -row.nativeBalance);
  // Blank or unreadable entries fall back to 0. For the rate that means no interest and for the
  // extra no second run, while a payment of 0 makes payoffOutlook return nothing, which brings up
  // the prompt.
  const double apr = std::max(0.0, typed(fields.apr, locale).value_or(0));
  const double payment = typed(fields.payment, locale).value_or(0);
  const double extra = std::max(0.0, typed(fields.extra, locale).value_or(0));

  web::ViewData data;
  const std::optional<PayoffOutlook> outlook =
      payoffOutlook({owed, apr, payment, extra}, context.today);
  // Exactly one of `prompt`, `never` and `baseline` is set.
  if (!outlook) {
    data.set("prompt", "Enter the APR and a monthly payment to see how the " + money(owed) +
                           " owed plays out.");
  } else if (!outlook->baseline.feasible) {
    data.set("never", money(payment) + "/mo doesn't cover the interest accruing on " + money(owed) +
                          " at " + percentText(apr, locale) +
                          "% — the balance never clears at that payment.");
  } else {
    data.set("baseline", "At this payment: debt-free " +
                             monthYear(outlook->baselineDebtFree, locale) + " · " +
                             std::to_string(outlook->baseline.monthsToDebtFree) + " mo · " +
                             money(outlook->baseline.totalInterest) + " interest");
  }
  // Kept apart from the choice above because an extra can clear a debt that the payment alone does
  // not; the `never` text and this line then appear together.
  if (outlook && outlook->withExtra && outlook->withExtra->feasible) {
    const PayoffRun& run = *outlook->withExtra;
    std::string line = "With " + money(extra) + " extra: debt-free " +
                       monthYear(outlook->extraDebtFree, locale) + " · " +
                       std::to_string(run.monthsToDebtFree) + " mo · " + money(run.totalInterest) +
                       " interest";
    // The comparison needs a feasible baseline, as an infeasible one reports the cap as its
    // months. With 24 months against 18 the line says "6 mo sooner".
    if (outlook->baseline.feasible)
      line += " · " + std::to_string(outlook->baseline.monthsToDebtFree - run.monthsToDebtFree) +
              " mo sooner · " + money(outlook->baseline.totalInterest - run.totalInterest) +
              " less interest";
    data.set("extraLine", line);
  }
  // Empty when payoffOutlook held the table back, in which case `hasYears` stays unset.
  if (outlook && !outlook->years.empty()) {
    web::ViewData years = web::ViewData::list();
    for (const PayoffYear& year : outlook->years)
      years.push(web::ViewData()
                     .set("year", std::to_string(year.year))
                     .set("principal", money(year.principal))
                     .set("interest", money(year.interest))
                     .set("balance", money(year.balanceLeft)));
    data.set("years", std::move(years)).set("hasYears", true);
  }
  // Independent of the projection, so it can appear beside the prompt as well. This amount is in
  // the home currency, whereas the figures above use the account's.
  if (const double logged = interestThisYear(context, row); logged > 0)
    data.set("logged", "Interest logged on this account this year: " +
                           context.format.format(logged, context.home()) + ".");
  return context.page.services.templates.render(kResultTemplate, data);
}

web::ViewData payoffPanel(const AccountsContext& context, const AccountRow& row,
                          const PayoffFields& fields) {
  web::ViewData panel;
  panel.set("accountId", row.id)
      .set("apr", fields.apr)
      .set("payment", fields.payment)
      .set("extra", fields.extra)
      .set("currency", row.currency)
      .set("resultHtml", payoffResult(context, row, fields));
  return panel;
}

} // namespace quorrel::accounts
