// Turning the posted preferences into one settings patch.
#include "client/home/settings/preferences_form.h"

#include "client/core/json_access.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/home/display/typed_amounts.h"

#include <array>

namespace quorrel::settings {
namespace {

// Turns a posted preferences form into a saved change and an answer. savePreferences stores the
// theme on the device, has preferencesPatch collect the household fields, and sends them as one
// mutation. Its result goes to autosaveAnswer as JSON or back through the group's draw function.
// Errors and success are separate: one bad field does not stop the others from being saved.
constexpr std::array<std::string_view, 4> kTextFields{"nickname", "dashboardHeroMetric", "locale",
                                                      "homeCurrency"};

// An unknown name gives nothing, and savePreferences then leaves the theme as it is.
std::optional<display::Theme> themeNamed(std::string_view name) {
  if (name == "light") return display::Theme::Light;
  if (name == "dark") return display::Theme::Dark;
  if (name == "system") return display::Theme::System;
  return std::nullopt;
}

} // namespace

// For liquidCashCard=false followed by liquidCashCard=true the answer is "true". The view points
// into the form's own text, so the form must outlive it.
std::optional<std::string_view> lastValue(const web::Parameters& form, std::string_view name) {
  std::optional<std::string_view> value;
  for (const auto& [key, text] : form)
    if (key == name) value = text;
  return value;
}

json::Document preferencesPatch(const web::Parameters& form, const json::Value& settings,
                                FieldErrors& errors) {
  json::Document patch(rapidjson::kObjectType);
  auto& allocator = patch.GetAllocator();
  for (std::string_view field : kTextFields) {
    const std::optional<std::string_view> value = lastValue(form, field);
    // A field that was not posted stays out of the patch, so a form can send just some of the
    // preferences.
    if (!value) continue;
    // A blank home currency is skipped as well, whereas a blank nickname goes into the patch and
    // clears the name.
    if (field == "homeCurrency" &&
        (value->empty() || *value == json::stringMember(settings, "homeCurrency")))
      continue;
    json::setMember(patch, field, *value, allocator);
  }
  if (const auto foreign = lastValue(form, "foreignCurrency")) {
    // Blank means no foreign currency, and needs an explicit null to differ from a field that was
    // not posted.
    if (foreign->empty())
      json::setMember(patch, "foreignCurrency", json::Value(), allocator);
    else
      json::setMember(patch, "foreignCurrency", *foreign, allocator);
  }
  if (const auto rate = lastValue(form, "defaultRate")) {
    // The stored locale applies even if the same form posts a new one, because the field was drawn
    // in the stored format.
    const display::TypedNumber read =
        display::readTypedNumber(*rate, json::stringMember(settings, "locale"));
    if (read.readable() && read.value > 0)
      json::setMember(patch, "defaultRate", read.value, allocator);
    else if (!read.empty())
      errors.emplace("defaultRate", kRateMessage);
  }
  // Absence changes nothing, so turning the card off takes a posted value other than "true".
  if (const auto liquid = lastValue(form, "liquidCashCard"))
    json::setMemberBool(patch, "liquidCashCard", *liquid == "true", allocator);
  return patch;
}

PreferencesSaved savePreferences(operations::Mutations& mutations, web::PageServices& services,
                                 const web::Parameters& form) {
  PreferencesSaved result;
  // The theme belongs to this device, not to the household: it is stored at once.
  if (const auto theme = lastValue(form, "theme"))
    if (const auto chosen = themeNamed(*theme)) services.display.setTheme(*chosen);

  const json::Document patch =
      preferencesPatch(form, services.household.data().settings(), result.errors);
  // A form holding only the rate "0" ends here: saved is true, yet errors carries the message for
  // defaultRate.
  if (patch.ObjectEmpty()) {
    result.saved = true;
    return result;
  }
  // All household fields travel in one call, so a refusal applies to the whole patch.
  const operations::MutationOutcome outcome = mutations.postMutation("/api/settings", patch);
  result.saved = outcome.ok;
  if (!outcome.ok) {
    result.refusal = outcome.error.message;
    if (!outcome.error.field.empty())
      result.errors.insert_or_assign(outcome.error.field, outcome.error.message);
  }
  return result;
}

GroupAnswer autosaveAnswer(const PreferencesSaved& saved) {
  json::Document body(rapidjson::kObjectType);
  auto& allocator = body.GetAllocator();
  json::setMemberBool(body, "saved", saved.saved, allocator);
  json::Value errors(rapidjson::kObjectType);
  // The messages use the body's allocator because the errors object is moved into the body, not
  // copied.
  for (const auto& [field, message] : saved.errors)
    json::setMember(errors, field, message, allocator);
  json::setMember(body, "errors", std::move(errors), allocator);
  GroupAnswer answer;
  answer.refused = !saved.saved;
  // The status is 200 even for a refusal; the script reads the outcome from "saved" and "errors".
  answer.answer = web::jsonResponse(200, json::stringify(body));
  if (saved.refusal) answer.toast = web::Toast{web::ToastTone::Error, *saved.refusal};
  return answer;
}

SettingsGroupHandler preferencesGroup(operations::Mutations& mutations, PreferencesDraw draw) {
  auto post = [&mutations, draw](const web::PageRequest& request, const web::Parameters& form) {
    const PreferencesSaved saved = savePreferences(mutations, request.services, form);
    if (lastValue(form, "action") == "autosave") return autosaveAnswer(saved);
    // A field error counts as refused here even when the rest was saved, so the form comes back
    // with the typed values beside their messages. Otherwise an empty form is passed and the
    // stored values are drawn.
    const bool refused = !saved.saved || !saved.errors.empty();
    GroupAnswer answer;
    answer.content = draw(request, refused ? form : web::Parameters(), saved.errors);
    answer.refused = refused;
    if (saved.refusal) answer.toast = web::Toast{web::ToastTone::Error, *saved.refusal};
    return answer;
  };
  return {[draw](const web::PageRequest& request) { return draw(request, {}, {}); },
          std::move(post)};
}

} // namespace quorrel::settings
