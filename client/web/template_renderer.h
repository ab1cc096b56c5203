// Fills the client's mustache templates, read by name from the asset table.
#pragma once

#include "client/platform/asset_table.h"
#include "client/web/view_data.h"

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorrel::web {

// A template that is missing or does not parse; a programming error that the page shows as 500.
class TemplateError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Used on one thread. Partials are other templates by name: {{> web/toasts.html}}.
class TemplateRenderer {
public:
  explicit TemplateRenderer(const platform::AssetTable& assets) : assets_(assets) {}

  // The template `name` ("home/dashboard/dashboard_page.html") filled with `data`. Throws
  // TemplateError.
  Html render(std::string_view name, const ViewData& data) const;

  // The template's text, decompressed once and kept. Throws TemplateError.
  const std::string& source(std::string_view name) const;

private:
  const platform::AssetTable& assets_;
  mutable std::map<std::string, std::string, std::less<>> sources_;
};

} // namespace quorrel::web
