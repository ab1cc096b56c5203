// Drawing the General group from the stored preferences (or from a refused form's values).
#include "client/home/settings/general_group.h"

#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/home/settings/preference_choices.h"
#include "client/home/settings/preferences_form.h"
#include "client/web/page.h"
#include "client/web/template_renderer.h"

namespace quorrel::settings {
namespace {

// Fills the General form with the nickname, the theme and the dashboard figure. preferencesGroup
// calls draw both for the first view and after a plain post, and does the saving itself. A posted
// value wins over the stored one, so what was typed into a refused form survives the redraw.
constexpr std::string_view kTemplate = "home/settings/general_group.html";

std::string_view themeValue(display::Theme theme) {
  // A theme that has no attribute is shown as "system", the value its choice posts.
  return display::themeAttribute(theme).value_or("system");
}

web::Html draw(const web::PageRequest& request, const web::Parameters& posted,
               const FieldErrors& errors) {
  const operations::FinanceData household = request.services.household.data();
  const json::Value& settings = household.settings();
  // The stored value is used only when the field was not posted: a nickname cleared to blank is
  // redrawn blank.
  auto shown = [&](std::string_view name, std::string_view stored) {
    return lastValue(posted, name).value_or(stored);
  };
  // With no figure stored, "month" is the one marked.
  const std::string_view hero = json::stringMember(settings, "dashboardHeroMetric");
  web::ViewData data;
  data.set("nickname", shown("nickname", json::stringMember(settings, "nickname")))
      .set("themes",
           choiceList(themeChoices(), shown("theme", themeValue(request.services.display.theme()))))
      .set("figures", choiceList(heroFigureChoices(),
                                 shown("dashboardHeroMetric", hero.empty() ? "month" : hero)));
  setFieldErrors(data, errors);
  return request.services.templates.render(kTemplate, data);
}

} // namespace

SettingsGroupHandler generalGroup(operations::Mutations& mutations) {
  return preferencesGroup(mutations, draw);
}

} // namespace quorrel::settings
