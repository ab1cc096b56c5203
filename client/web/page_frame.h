// The whole HTML document of a page: its head (title, description, styles, htmx and the page
// modules) and its content framed by the layout of its path.
#pragma once

#include "client/web/view_data.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorrel::web {

class TemplateRenderer;

struct FrameSettings {
  std::string productName;
  std::string version;
  // The root element's data-theme ("light", "dark"); nothing to follow the system.
  std::optional<std::string> theme;
};

// The chrome marks the navigation entry of `path` as the current page. Throws TemplateError.
Html framePage(const TemplateRenderer& templates, std::string_view path, const Html& content,
               const FrameSettings& settings);

// The chrome's sidebar entries as template data: label, target or sheet, icon, hint, current.
ViewData navigationData(std::string_view path);

} // namespace quorrel::web
