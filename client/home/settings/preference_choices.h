// The fixed choices of the household preferences: themes, the dashboard's figure and the number
// and date formats, and how the forms list them.
#pragma once

#include "client/home/settings/preferences_form.h"
#include "client/web/view_data.h"

#include <span>
#include <string_view>

namespace quorrel::settings {

struct Choice {
  std::string_view value;
  std::string_view label;
};

// Light, Dark, System.
std::span<const Choice> themeChoices();
// Cash (`cash`), This month (`month`), Net worth (`worth`).
std::span<const Choice> heroFigureChoices();
// The seven locales; they change number and date formats only.
std::span<const Choice> localeChoices();

// Items {value, label, chosen} for a template, the one equal to `chosen` marked.
web::ViewData choiceList(std::span<const Choice> choices, std::string_view chosen);

// Sets "{field}Error" for each message, for the templates to show under their fields.
void setFieldErrors(web::ViewData& data, const FieldErrors& errors);

} // namespace quorrel::settings
