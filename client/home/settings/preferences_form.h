// The household preferences of the General and Money groups as their forms post them: the one
// settings patch they make, the device's theme, and what the page is told after an automatic
// save.
#pragma once

#include "client/core/json.h"
#include "client/home/settings/settings_page.h"
#include "client/web/http_message.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quorrel::operations {
class Mutations;
}

namespace quorrel::settings {

// Messages by form field ("defaultRate", "homeCurrency", …).
using FieldErrors = std::map<std::string, std::string, std::less<>>;

inline constexpr std::string_view kRateMessage = "Enter a rate above 0.";

// The patch of the household settings the form holds: only the fields it posted. A blank
// foreign currency is null; a rate is read in the household's number format and kept only when
// above 0 (a blank rate keeps the stored one; anything else is a message under the field and
// keeps it too); a home currency equal to the stored one is left out.
json::Document preferencesPatch(const web::Parameters& form, const json::Value& settings,
                                FieldErrors& errors);

struct PreferencesSaved {
  // The settings operation succeeded, or there was nothing for it to do.
  bool saved = false;
  FieldErrors errors;
  // The operation's refusal, for the error toast.
  std::optional<std::string> refusal;
};

// Saves the posted preferences in one settings operation and the theme on this device.
PreferencesSaved savePreferences(operations::Mutations& mutations, web::PageServices& services,
                                 const web::Parameters& form);

// The answer to an automatic save: {"saved": …, "errors": {field: message}} with the refusal as
// an error toast.
GroupAnswer autosaveAnswer(const PreferencesSaved& saved);

// Draws a preferences group: from the stored values, or from a refused form's `posted` values
// with their messages.
using PreferencesDraw = std::function<web::Html(
    const web::PageRequest&, const web::Parameters& posted, const FieldErrors& errors)>;

// A group of preferences: drawn by `draw`; its automatic saves answered with autosaveAnswer, a
// plain form post (without scripts) with the group drawn again.
SettingsGroupHandler preferencesGroup(operations::Mutations& mutations, PreferencesDraw draw);

// The form's last value of that field; nothing when it was not posted.
std::optional<std::string_view> lastValue(const web::Parameters& form, std::string_view name);

} // namespace quorrel::settings
