// The wizard's `personal` step: the person's name, theme, dashboard focus and currencies, saved
// through the settings operation; this edition then finishes the wizard.
#include "client/core/currencies.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/core/storage/household_contents.h"
#include "client/home/display/typed_amounts.h"
#include "client/security/setup/setup_messages.h"
#include "client/security/setup/setup_services.h"
#include "client/security/setup/wizard_finish.h"
#include "client/security/setup/wizard_texts.h"
#include "client/security/setup/wizard_views.h"
#include "client/web/page.h"
#include "client/web/template_renderer.h"

#include <array>

namespace quorrel::setup {
namespace {

// Draws and saves the form for the person's preferences. The view fills each field from the posted
// values when there are any, otherwise from the household's settings and the display's theme. The
// post checks the rate, sends one settings patch, sets the theme and finishes the wizard, in that
// order, and stops at the first refusal. A refusal hands the form back with its errors keyed by
// field name, or by the empty name for the whole form, and the view draws it again from there.
struct Option {
  std::string_view value;
  std::string_view label;
};

constexpr std::array<Option, 3> kThemes{
    {{"system", "System"}, {"light", "Light"}, {"dark", "Dark"}}};
// The figure the dashboard opens with (`dashboardHeroMetric`).
constexpr std::array<Option, 3> kFocuses{
    {{"month", "This month"}, {"cash", "Cash"}, {"worth", "Net worth"}}};

// A theme other than Light or Dark is shown as `system`, the same fallback `themeNamed` uses in
// the other direction.
std::string_view themeValue(display::Theme theme) {
  return theme == display::Theme::Light  ? "light"
         : theme == display::Theme::Dark ? "dark"
                                         : "system";
}

// Unknown or missing text gives System, so a posted theme needs no check of its own.
display::Theme themeNamed(std::string_view name) {
  return name == "light"  ? display::Theme::Light
         : name == "dark" ? display::Theme::Dark
                          : display::Theme::System;
}

// Marks the option whose value equals `chosen` exactly; a value outside the table leaves every
// option unchecked.
template <std::size_t N>
web::ViewData options(const std::array<Option, N>& all, std::string_view chosen) {
  web::ViewData list = web::ViewData::list();
  for (const Option& option : all)
    list.push(web::ViewData()
                  .set("value", option.value)
                  .set("label", option.label)
                  .set("checked", option.value == chosen));
  return list;
}

// Compares codes exactly, so a code that is not in the table leaves no currency selected.
web::ViewData currencies(std::string_view chosen) {
  web::ViewData list = web::ViewData::list();
  for (const Currency& currency : currencyTable())
    list.push(web::ViewData()
                  .set("code", currency.code)
                  .set("name", currency.name)
                  .set("selected", currency.code == chosen));
  return list;
}

// The household's data fixes its home currency: amounts already entered are in it.
bool homeCurrencyLocked(const operations::FinanceData& household) {
  // Without a document there is no data to protect, so the home currency can still be chosen.
  return household.document() && storage::holdsHouseholdData(*household.document());
}

// A rate as typed, in the household's number format ("0,92" in de-DE and wherever a lone comma
// can only be the decimal mark): nothing when left empty; a positive number; else refused.
std::optional<double> typedRate(std::string_view text, std::string_view locale, bool& valid) {
  const display::TypedNumber read = display::readTypedNumber(text, locale);
  // Empty text is valid, "0" is readable but refused for not being above 0, and text that cannot
  // be read as a number is refused too.
  valid = read.empty() || (read.readable() && read.value > 0);
  // An empty result stands for both an empty field and a refused one; the caller has to look at
  // `valid` to tell them apart.
  return read.readable() && valid ? std::optional<double>(read.value) : std::nullopt;
}

} // namespace

web::Html personalStepView(const WizardContext& context, const StepForm& form) {
  // Kept for the whole view, since `settings` and the texts read from it below depend on this
  // data.
  const operations::FinanceData household = context.services.household.data();
  const json::Value& settings = household.settings();
  // Decided once for the whole form, not per field: after a refusal, a nickname the person cleared
  // stays empty instead of returning to the stored one. A first visit passes an empty form and so
  // shows what is stored.
  const bool posted = !form.values.empty();
  // What the form shows: what was posted, else what is stored.
  auto shown = [&](std::string_view name, std::string_view stored) {
    return posted ? form.value(name) : stored;
  };
  // Declared out here because `shown` returns a view of it, which must stay valid until the
  // template data is filled.
  std::string storedRate;
  if (const auto rate = json::numberMember(settings, "defaultRate"); rate && *rate > 0)
    storedRate = json::stringify(json::Value(*rate));

  const PersonalStepTexts& texts = personalStepTexts();
  const bool locked = homeCurrencyLocked(household);
  const std::string_view storedHome = json::stringMember(settings, "homeCurrency");
  // When locked, the stored currency is used even after a post, since the posted form has no value
  // for a disabled field and would show as empty.
  const std::string_view home = locked ? storedHome : shown("homeCurrency", storedHome);
  const std::string_view foreign =
      shown("foreignCurrency", json::stringMember(settings, "foreignCurrency"));
  const std::string_view focus = json::stringMember(settings, "dashboardHeroMetric");

  web::ViewData data;
  // Where nothing is stored or posted yet, the focus starts at `month` and the home currency at
  // USD, so both begin with a choice made. The foreign currency has no such default and may stay
  // unchosen.
  data.set("title", texts.title)
      .set("submitLabel", texts.save.label)
      .set("busyLabel", texts.save.busyLabel)
      .set("nickname", shown("nickname", json::stringMember(settings, "nickname")))
      .set("themes",
           options(kThemes, shown("theme", themeValue(context.page.services.display.theme()))))
      .set("focuses",
           options(kFocuses, shown("dashboardHeroMetric", focus.empty() ? "month" : focus)))
      .set("homeLocked", locked)
      .set("homeCurrencies", currencies(home.empty() ? "USD" : home))
      .set("foreignChosen", !foreign.empty())
      .set("foreignCurrencies", currencies(foreign))
      .set("defaultRate", shown("defaultRate", storedRate));
  // The template finds each message under the field's name plus `Error`, for example
  // `nicknameError`.
  for (std::string_view field : {"nickname", "homeCurrency", "foreignCurrency", "defaultRate"})
    if (const auto error = form.error(field)) data.set(std::string(field) + "Error", *error);
  if (const auto error = form.error("")) data.set("formError", *error);
  return context.templates.render("security/setup/personal_step.html", data);
}

StepPosted postPersonalStep(const WizardContext& context, StepForm form) {
  SetupServices& services = context.services;
  bool rateValid = true;
  // Checked before anything is written, so a refused rate leaves the settings, the theme and the
  // set-up state as they were.
  const std::optional<double> rate =
      typedRate(form.value("defaultRate"),
                json::stringMember(services.household.data().settings(), "locale"), rateValid);
  if (!rateValid) {
    // The typed values travel back with the error, so the person corrects the rate without filling
    // in the rest again.
    form.errors.emplace("defaultRate", "Enter a rate above 0, or leave it empty.");
    return {std::nullopt, std::move(form)};
  }

  json::Document patch(rapidjson::kObjectType);
  auto& allocator = patch.GetAllocator();
  json::setMember(patch, "nickname", form.value("nickname"), allocator);
  json::setMember(patch, "dashboardHeroMetric", form.value("dashboardHeroMetric"), allocator);
  // A locked home currency is not in the form (its field is disabled) and stays as it is.
  if (!homeCurrencyLocked(services.household.data()) && !form.value("homeCurrency").empty())
    json::setMember(patch, "homeCurrency", form.value("homeCurrency"), allocator);
  // An empty choice is sent as an explicit null, not left out, so that the patch says there is no
  // foreign currency.
  if (form.value("foreignCurrency").empty())
    json::setMember(patch, "foreignCurrency", json::Value(), allocator);
  else
    json::setMember(patch, "foreignCurrency", form.value("foreignCurrency"), allocator);
  if (rate) json::setMember(patch, "defaultRate", *rate, allocator);

  const operations::MutationOutcome saved = services.postSettings(patch);
  if (!saved.ok) {
    // A refusal names its field; anything else reads as the set-up not saved.
    if (!saved.error.field.empty())
      form.errors.emplace(saved.error.field, saved.error.message);
    else
      form.errors.emplace("", std::string(kSetupNotSaved));
    return {std::nullopt, std::move(form)};
  }
  // The theme is not part of the patch: it goes to the display service, and only after the
  // settings were accepted, so a refused save does not change how the app looks.
  context.page.services.display.setTheme(themeNamed(form.value("theme")));

  // Comes last, so the set-up is not marked complete before the settings are stored. If this
  // fails, the saved settings and theme remain, and posting the form again repeats all the steps.
  StepOutcome finished =
      finishWizard(services.setupState, services.storage.localStorage(), services.signedIn());
  if (!finished.ok()) {
    form.errors.emplace("", std::move(*finished.error));
    return {std::nullopt, std::move(form)};
  }
  return {std::move(finished.next), std::move(form)};
}

} // namespace quorrel::setup
