// The page of a route whose feature is not built yet: its name, what it will be for, and a calm
// note that it is coming.
#pragma once

#include "client/web/view_data.h"

#include <string>
#include <string_view>

namespace quorrel::web {

class TemplateRenderer;

// The heading of the route's page ("Calendar", "Transactions", "Set up your household").
std::string comingSoonHeading(std::string_view path);

// Throws TemplateError.
Html comingSoonContent(const TemplateRenderer& templates, std::string_view path);

} // namespace quorrel::web
