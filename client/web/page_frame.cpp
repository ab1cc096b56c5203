// Framing a page: the document template, with the chrome, the public footer or nothing around the
// content.
#include "client/web/page_frame.h"

#include "client/web/icons.h"
#include "client/web/layouts.h"
#include "client/web/navigation.h"
#include "client/web/page_titles.h"
#include "client/web/template_renderer.h"

namespace quorrel::web {

namespace {

// Builds a page's HTML in two passes: the content is rendered into the layout chosen for its path,
// and that result becomes the body of the document template. The same path drives the layout, the
// title, the description and the current navigation entry, so these agree with each other.
// Navigation data is built for the chrome layout only.
ViewData entryData(const NavigationEntry& entry, std::string_view path) {
  ViewData item;
  item.set("label", entry.label)
      .set("hint", entry.hint)
      .set("iconHtml", iconSvg(entry.icon))
      .set("current", isCurrentEntry(entry, path));
  if (entry.target.empty())
    item.set("sheet", entry.sheet);
  else
    item.set("target", entry.target);
  return item;
}

// Chrome leaves the switch and shares the final return, so a value without a case of its own is
// also named "chrome".
std::string_view layoutName(Layout layout) {
  switch (layout) {
  case Layout::Alone:
    return "alone";
  case Layout::Public:
    return "public";
  case Layout::Chrome:
    break;
  }
  return "chrome";
}

} // namespace

ViewData navigationData(std::string_view path) {
  // The first eight entries are pages; the rest are actions, drawn as a group of their own.
  ViewData pages = ViewData::list();
  ViewData actions = ViewData::list();
  std::size_t index = 0;
  // Position decides the group, not the presence of a target: "Import bank statement" has a target
  // but stands at index 11, so it is drawn with the actions.
  for (const NavigationEntry& entry : navigationEntries())
    (index++ < 8 ? pages : actions).push(entryData(entry, path));
  ViewData navigation;
  navigation.set("pages", std::move(pages)).set("actions", std::move(actions));
  return navigation;
}

Html framePage(const TemplateRenderer& templates, std::string_view path, const Html& content,
               const FrameSettings& settings) {
  const Layout layout = layoutFor(path);
  ViewData body;
  body.set("contentHtml", content)
      .set("productName", settings.productName)
      .set("version", settings.version);
  Html framed;
  switch (layout) {
  case Layout::Alone:
    framed = templates.render("web/alone_layout.html", body);
    break;
  case Layout::Public:
    framed = templates.render("web/public_layout.html", body);
    break;
  case Layout::Chrome:
    // These two values are added after the shared ones because the other layouts are rendered
    // without them.
    body.set("navigation", navigationData(path)).set("logoHtml", iconSvg("leaf"));
    framed = templates.render("web/chrome_layout.html", body);
    break;
  }

  ViewData document;
  document.set("title", documentTitle(path))
      .set("description", pageDescription(path))
      .set("layout", layoutName(layout))
      .set("bodyHtml", framed)
      .set("successIconHtml", iconSvg("check"))
      .set("errorIconHtml", iconSvg("alert"))
      .set("infoIconHtml", iconSvg("info"))
      .set("closeIconHtml", iconSvg("x"));
  // The key is left unset when no theme was chosen, so the template can tell that case from a
  // chosen theme.
  if (settings.theme) document.set("theme", *settings.theme);
  return templates.render("web/document.html", document);
}

} // namespace quorrel::web
