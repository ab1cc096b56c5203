// Drawing the settings frame and routing a group's form posts.
#include "client/home/settings/settings_page.h"

#include "client/home/settings/settings_groups.h"
#include "client/home/settings/settings_icons.h"
#include "client/web/app_client.h"
#include "client/web/template_renderer.h"
#include "client/web/url_encoding.h"

namespace quorrel::settings {
namespace {

constexpr std::string_view kTemplate = "home/settings/settings_page.html";
constexpr std::string_view kSoonTemplate = "home/settings/settings_soon.html";

bool isHtmx(const web::Request& request) {
  return request.header("HX-Request") == "true";
}

std::string groupAddress(std::string_view id) {
  return "/settings?group=" + std::string(id);
}

} // namespace

void SettingsPage::setGroup(std::string id, SettingsGroupHandler handler) {
  groups_.insert_or_assign(std::move(id), std::move(handler));
}

web::Html SettingsPage::frame(const web::PageRequest& request, std::string_view groupId,
                              const web::Html& content) const {
  web::ViewData groups = web::ViewData::list();
  for (const SettingsGroup& group : settingsGroups())
    groups.push(web::ViewData()
                    .set("id", group.id)
                    .set("label", group.label)
                    .set("href", groupAddress(group.id))
                    .set("iconHtml", settingsIconSvg(group.icon))
                    .set("current", group.id == groupId)
                    .set("soon", !groups_.contains(group.id)));
  const SettingsGroup& shown = settingsGroupNamed(groupId);
  return request.services.templates.render(kTemplate, web::ViewData()
                                                          .set("groups", std::move(groups))
                                                          .set("groupId", shown.id)
                                                          .set("groupLabel", shown.label)
                                                          .set("groupHtml", content));
}

web::PageResult SettingsPage::render(const web::PageRequest& request) const {
  const SettingsGroup& group = settingsGroupNamed(request.request.parameter("group").value_or(""));
  web::Html content;
  if (const auto found = groups_.find(group.id); found != groups_.end())
    content = found->second.draw(request);
  else
    content = request.services.templates.render(
        kSoonTemplate,
        web::ViewData().set("label", group.label).set("iconHtml", settingsIconSvg(group.icon)));
  return {frame(request, group.id, content)};
}

web::PageResult SettingsPage::post(const web::PageRequest& request) const {
  const SettingsGroup& group = settingsGroupNamed(request.request.parameter("group").value_or(""));
  const auto found = groups_.find(group.id);
  if (found == groups_.end() || !found->second.post)
    return web::PageResult::redirect(303, groupAddress(group.id));
  const GroupAnswer answer = found->second.post(request, web::parseQuery(request.request.body));
  web::PageResult result;
  if (isHtmx(request.request)) {
    result.answer = web::htmlResponse(200, answer.content.markup());
    if (answer.toast) web::attachToast(*result.answer, *answer.toast);
    return result;
  }
  if (!answer.refused) return web::PageResult::redirect(303, groupAddress(group.id));
  result.status = 422;
  result.content = frame(request, group.id, answer.content);
  return result;
}

std::shared_ptr<SettingsPage> registerSettings(web::AppClient& client) {
  auto page = std::make_shared<SettingsPage>();
  client.setPage("/settings",
                 [page](const web::PageRequest& request) { return page->render(request); });
  client.setPageAction("/settings",
                       [page](const web::PageRequest& request) { return page->post(request); });
  return page;
}

} // namespace quorrel::settings
