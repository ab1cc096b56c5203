// The choice tables.
#include "client/home/settings/preference_choices.h"

#include <array>
#include <string>

namespace quorrel::settings {
namespace {

// Holds the fixed option tables of the preference forms and turns options and error messages into
// template data. The spans handed out point at constants of static lifetime, so callers may keep
// them. Each value is what a form posts back; the label is only shown.
constexpr std::array<Choice, 3> kThemes{
    {{"light", "Light"}, {"dark", "Dark"}, {"system", "System"}}};
constexpr std::array<Choice, 3> kHeroFigures{
    {{"cash", "Cash"}, {"month", "This month"}, {"worth", "Net worth"}}};
constexpr std::array<Choice, 7> kLocales{{
    {"en-US", "English (US)"},
    {"en-GB", "English (UK)"},
    {"sq-AL", "Shqip (Albania)"},
    {"de-DE", "Deutsch"},
    {"fr-FR", "Français"},
    {"es-ES", "Español"},
    {"pt-BR", "Português (Brasil)"},
}};

} // namespace

std::span<const Choice> themeChoices() {
  return kThemes;
}

std::span<const Choice> heroFigureChoices() {
  return kHeroFigures;
}

std::span<const Choice> localeChoices() {
  return kLocales;
}

// When no value equals the chosen one, no item is marked; the caller has to add an unlisted value
// to the choices first, as localeList does.
web::ViewData choiceList(std::span<const Choice> choices, std::string_view chosen) {
  web::ViewData list = web::ViewData::list();
  for (const Choice& choice : choices)
    list.push(web::ViewData()
                  .set("value", choice.value)
                  .set("label", choice.label)
                  .set("chosen", choice.value == chosen));
  return list;
}

void setFieldErrors(web::ViewData& data, const FieldErrors& errors) {
  // A message for "defaultRate" is set as "defaultRateError".
  for (const auto& [field, message] : errors)
    data.set(field + "Error", message);
}

} // namespace quorrel::settings
