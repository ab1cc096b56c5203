// Drawing the Money group from the stored preferences (or from a refused form's values).
#include "client/home/settings/money_group.h"

#include "client/core/cash_accounts.h"
#include "client/core/currencies.h"
#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "client/home/display/typed_amounts.h"
#include "client/home/settings/preference_choices.h"
#include "client/home/settings/preferences_form.h"
#include "client/web/template_renderer.h"

#include <algorithm>
#include <vector>

namespace quorrel::settings {
namespace {

// Fills the Money form with currencies, locales, the default rate and the cash card switch, and
// decides when the home currency is fixed. preferencesGroup calls draw for the first view and
// after a plain post; posted values win over stored ones, except for a locked home currency. Codes
// and locales that the tables lack are added as choices, so a form saved unchanged posts the
// stored value back.
constexpr std::string_view kTemplate = "home/settings/money_group.html";

// The currency table as choices, with `kept` added when the household holds a code the table
// lacks (from another edition), so that saving the form never changes it unasked.
web::ViewData currencyList(std::string_view chosen, std::string_view leftOut,
                           std::string_view kept) {
  web::ViewData list = web::ViewData::list();
  // The extra entry comes first and shows its code as its name, as there is no table entry to take
  // a name from.
  if (!kept.empty() && !isKnownCurrency(kept))
    list.push(web::ViewData().set("code", kept).set("name", kept).set("chosen", kept == chosen));
  for (const Currency& currency : currencyTable()) {
    // The foreign list leaves out the stored home currency, so the two cannot be picked alike.
    if (currency.code == leftOut) continue;
    list.push(web::ViewData()
                  .set("code", currency.code)
                  .set("name", currency.name)
                  .set("chosen", currency.code == chosen));
  }
  return list;
}

web::ViewData localeList(std::string_view chosen, std::string_view stored) {
  std::vector<Choice> choices(localeChoices().begin(), localeChoices().end());
  // The search is for the stored locale, not the chosen one: a stored "it-IT" stays in the list,
  // labelled by its code, even while a refused form shows another choice.
  const bool known = std::any_of(choices.begin(), choices.end(),
                                 [&](const Choice& choice) { return choice.value == stored; });
  if (!known && !stored.empty()) choices.insert(choices.begin(), Choice{stored, stored});
  return choiceList(choices, chosen);
}

// The stored rate as the rate field shows it: with the locale's decimal mark, no grouping.
std::string rateText(const json::Value& settings) {
  const std::optional<double> rate = json::numberMember(settings, "defaultRate");
  // The negated comparison turns away NaN along with zero and negative rates; the field is then
  // blank.
  if (!rate || !(*rate > 0)) return {};
  std::string text = json::numberToString(*rate);
  // Under a locale with a decimal comma 1.25 becomes "1,25". preferencesPatch reads the posted
  // rate by the same stored locale, so the text has to follow it to be read back as the same
  // number.
  if (display::decimalMarkOf(json::stringMember(settings, "locale")) == ',')
    std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

web::Html draw(const web::PageRequest& request, const web::Parameters& posted,
               const FieldErrors& errors) {
  const operations::FinanceData household = request.services.household.data();
  const json::Value& settings = household.settings();
  auto shown = [&](std::string_view name, std::string_view stored) {
    return lastValue(posted, name).value_or(stored);
  };
  const bool locked = homeCurrencyLocked(household);
  const std::string_view storedHome = json::stringMember(settings, "homeCurrency");
  const std::string_view storedForeign = json::stringMember(settings, "foreignCurrency");
  const std::string_view storedLocale = json::stringMember(settings, "locale");
  // Once locked, a posted home currency is ignored and the stored one shown.
  const std::string_view home = locked ? storedHome : shown("homeCurrency", storedHome);
  const std::string_view foreign = shown("foreignCurrency", storedForeign);
  const std::string rate = rateText(settings);

  web::ViewData data;
  // With EUR as the stored home and USD as the foreign currency the rate's placeholder reads "EUR
  // per 1 USD"; without a foreign currency it falls back to general words. The cash card's stored
  // flag is turned into "true" or "false" first, so that it compares the same way as a posted
  // value.
  data.set("homeLocked", locked)
      .set("homeCode", home)
      .set("homeCurrencies", currencyList(home, {}, storedHome))
      .set("noForeign", foreign.empty())
      .set("foreignCurrencies", currencyList(foreign, storedHome, storedForeign))
      .set("locales", localeList(shown("locale", storedLocale), storedLocale))
      .set("defaultRate", shown("defaultRate", rate))
      .set("ratePlaceholder", foreign.empty()
                                  ? std::string("Home currency per 1 foreign unit")
                                  : std::string(storedHome) + " per 1 " + std::string(foreign))
      .set("liquidCash",
           shown("liquidCashCard", json::isTrue(settings, "liquidCashCard") ? "true" : "false") ==
               "true");
  setFieldErrors(data, errors);
  return request.services.templates.render(kTemplate, data);
}

} // namespace

// Stops at the first entry that locks the currency. A household with nothing but cash accounts is
// still unlocked; a single bill locks it. The accounts must be a JSON array, as GetArray requires
// one.
bool homeCurrencyLocked(const operations::FinanceData& household) {
  for (std::string_view list : {"transactions", "bills", "goals"})
    if (!household.list(list).Empty()) return true;
  for (const json::Value& account : household.accounts().GetArray())
    if (!isCashAccount(account)) return true;
  return false;
}

SettingsGroupHandler moneyGroup(operations::Mutations& mutations) {
  return preferencesGroup(mutations, draw);
}

} // namespace quorrel::settings
