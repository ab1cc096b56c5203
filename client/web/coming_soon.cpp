// The "coming soon" page of routes without a feature yet.
#include "client/web/coming_soon.h"

#include "client/web/icons.h"
#include "client/web/navigation.h"
#include "client/web/page_titles.h"
#include "client/web/template_renderer.h"

#include <array>

namespace quorrel::web {

namespace {

// Builds the placeholder page from the route's path alone, filling one template with a heading, a
// description and an icon. The heading comes from the fixed table if the path is listed, else from
// the document title. The icon comes from the navigation entry current for the path, else from a
// few fallbacks.
struct Heading {
  std::string_view path;
  std::string_view text;
};

// Routes whose title is the app name, or whose page reads better with a heading of its own.
constexpr std::array<Heading, 5> kHeadings{{
    {"/auth/confirmed", "E-mail confirmed"},
    {"/delete-account", "Deleting your account"},
    {"/recover", "Reset your password"},
    {"/settings/migrate", "Bring a household file into your account"},
    {"/welcome", "Set up your household"},
}};

std::string_view iconFor(std::string_view path) {
  for (const NavigationEntry& entry : navigationEntries())
    if (isCurrentEntry(entry, path)) return entry.icon;
  if (path == "/add") return "plus";
  if (path == "/import") return "file-plus";
  return "leaf";
}

} // namespace

std::string comingSoonHeading(std::string_view path) {
  const std::string_view wizard = "/welcome";
  // Folds the wizard's steps onto one key: "/welcome/name" becomes "/welcome", while "/welcomed"
  // stays as it is because no slash follows the prefix.
  const std::string_view key =
      path.starts_with(wizard) && (path.size() == wizard.size() || path[wizard.size()] == '/')
          ? wizard
          : path;
  for (const Heading& heading : kHeadings)
    if (heading.path == key) return std::string(heading.text);
  const std::string title = documentTitle(path);
  // Keeps what precedes the separator, so "A · B" gives "A"; without one, find returns npos and
  // the whole title stays.
  return std::string(title.substr(0, title.find(" · ")));
}

Html comingSoonContent(const TemplateRenderer& templates, std::string_view path) {
  ViewData data;
  data.set("heading", comingSoonHeading(path))
      .set("description", pageDescription(path))
      .set("iconHtml", iconSvg(iconFor(path)));
  return templates.render("web/coming_soon.html", data);
}

} // namespace quorrel::web
