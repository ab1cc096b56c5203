// Drawing the settings frame and routing a group's posts.
#include "client/home/settings/settings_page.h"

#include "client/home/settings/data_group.h"
#include "client/home/settings/erase_group.h"
#include "client/home/settings/general_group.h"
#include "client/home/settings/help_group.h"
#include "client/home/settings/money_group.h"
#include "client/home/settings/settings_groups.h"
#include "client/home/settings/settings_icons.h"
#include "client/web/app_client.h"
#include "client/web/template_renderer.h"
#include "client/web/url_encoding.h"

#include <algorithm>

namespace quorrel::settings {
namespace {

// Serves the settings page: works out which groups this device is offered, draws the chosen one
// inside the frame, and passes posts to that group's handler. Both render and post start from a
// fresh offer and pick the group with chosenGroup, so a changed device state takes effect on the
// next request. Handlers are kept by id, and registerSettings installs them before it connects the
// page to its address.
constexpr std::string_view kTemplate = "home/settings/settings_page.html";

// htmx sends this header with its requests; a plain form post lacks it.
bool isHtmx(const web::Request& request) {
  return request.header("HX-Request") == "true";
}

// The id is not URL-encoded, so group ids must be plain text such as "money".
std::string groupAddress(std::string_view id) {
  return "/settings?group=" + std::string(id);
}

bool gatePasses(GroupGate gate, const DeviceFacts& facts) {
  switch (gate) {
  case GroupGate::SignedInOrAppLock:
    return facts.cloudIdentity || facts.appLockOffered;
  case GroupGate::OpenOfflineHousehold:
    // A stored cloud sign-in closes this gate even while an offline household is open.
    return facts.offlineHouseholdOpen && !facts.cloudIdentity;
  case GroupGate::Everyone:
    break;
  }
  return true;
}

// A form's fields; any other body (a backup file's text) is the group's to read.
web::Parameters formFields(const web::Request& request) {
  const std::string_view type = request.header("Content-Type").value_or("");
  // A body without a content type is read as a form. Only the start is compared, so a charset
  // parameter after the type is accepted.
  if (!type.empty() && !type.starts_with("application/x-www-form-urlencoded")) return {};
  return web::parseQuery(request.body);
}

} // namespace

bool SettingsOffer::offers(std::string_view groupId) const {
  return std::find(groups.begin(), groups.end(), groupId) != groups.end();
}

void SettingsPage::setGroup(std::string id, SettingsGroupHandler handler) {
  // Setting an id a second time replaces its handler.
  groups_.insert_or_assign(std::move(id), std::move(handler));
}

void SettingsPage::setSearch(SearchHandler handler) {
  search_ = std::move(handler);
}

SettingsOffer SettingsPage::offer() const {
  SettingsOffer offer{readDeviceFacts(storage_), {}};
  // Walking the table, not the handler map, gives the page's order. The ids collected are views
  // into that static table and outlive the request.
  for (const SettingsGroup& group : settingsGroups())
    if (groups_.contains(group.id) && gatePasses(group.gate, offer.facts))
      offer.groups.push_back(group.id);
  return offer;
}

std::string_view SettingsPage::chosenGroup(const web::PageRequest& request,
                                           const SettingsOffer& offer) const {
  const std::string_view asked = request.request.parameter("group").value_or("");
  // Returns the offered id, not the asked one, so the result does not depend on the request's
  // text. An unknown or withheld group falls back to the first one offered, and to an empty id
  // when there is none.
  if (offer.offers(asked)) return *std::find(offer.groups.begin(), offer.groups.end(), asked);
  return offer.groups.empty() ? std::string_view() : offer.groups.front();
}

web::Html SettingsPage::frame(const web::PageRequest& request, const SettingsOffer& offer,
                              std::string_view groupId, const web::Html& content) const {
  web::ViewData groups = web::ViewData::list();
  for (std::string_view id : offer.groups) {
    // The offer's ids all come from the table, so the lookup finds each of them.
    const SettingsGroup& group = *findSettingsGroup(id);
    groups.push(web::ViewData()
                    .set("id", group.id)
                    .set("label", group.label)
                    .set("href", groupAddress(group.id))
                    .set("iconHtml", settingsIconSvg(group.icon))
                    .set("current", group.id == groupId));
  }
  // Null when no group is offered; the id and label are then blank.
  const SettingsGroup* shown = findSettingsGroup(groupId);
  return request.services.templates.render(kTemplate,
                                           web::ViewData()
                                               .set("groups", std::move(groups))
                                               .set("groupId", shown ? shown->id : "")
                                               .set("groupLabel", shown ? shown->label : "")
                                               .set("searchIconHtml", settingsIconSvg("search"))
                                               .set("groupHtml", content));
}

web::PageResult SettingsPage::render(const web::PageRequest& request) const {
  const SettingsOffer offered = offer();
  // The finder gets the offer too, so its results can keep to the groups this device may open.
  if (search_ && request.request.parameter("finder")) return search_(request, offered);
  const std::string_view groupId = chosenGroup(request, offered);
  web::Html content;
  if (const auto found = groups_.find(groupId); found != groups_.end())
    content = found->second.draw(request);
  return {frame(request, offered, groupId, content)};
}

web::PageResult SettingsPage::post(const web::PageRequest& request) const {
  const SettingsOffer offered = offer();
  const std::string_view groupId = chosenGroup(request, offered);
  // If "danger" is posted once a cloud sign-in is stored, chosenGroup falls back to another group;
  // the ids differ and the post ends in a redirect. A post that names no group, or one to a group
  // without a post handler such as help, ends the same way.
  const auto found = groups_.find(groupId);
  // A post for a group this device is not offered never reaches another group's form.
  if (found == groups_.end() || !found->second.post ||
      request.request.parameter("group") != groupId)
    return web::PageResult::redirect(303, groupAddress(groupId));
  GroupAnswer answer = found->second.post(request, formFields(request.request));
  web::PageResult result;
  // A response the group built itself, such as the autosave JSON, goes out as it is, for htmx and
  // plain posts alike.
  if (answer.answer) {
    result.answer = std::move(answer.answer);
    if (answer.toast) web::attachToast(*result.answer, *answer.toast);
    return result;
  }
  if (isHtmx(request.request)) {
    // htmx gets just the group's markup, with status 200 even when refused, since by default it
    // does not swap in error responses.
    result.answer = web::htmlResponse(200, answer.content.markup());
    if (answer.toast) web::attachToast(*result.answer, *answer.toast);
    return result;
  }
  // Redirecting after success means that reloading the page does not send the form again.
  if (!answer.refused) return web::PageResult::redirect(303, groupAddress(groupId));
  // A refused plain post needs the whole page, with the group's redrawn form and its messages
  // inside the frame.
  result.status = 422;
  result.content = frame(request, offered, groupId, answer.content);
  return result;
}

// The page is shared between the two request callbacks and the caller, who can still add groups or
// a search handler afterwards. The groups hold references to the client's mutations and storage,
// so the client must outlive the page.
std::shared_ptr<SettingsPage> registerSettings(web::AppClient& client) {
  auto page = std::make_shared<SettingsPage>(client.storage());
  page->setGroup("general", generalGroup(client.mutations()));
  page->setGroup("money", moneyGroup(client.mutations()));
  page->setGroup("data", dataGroup(client.mutations()));
  page->setGroup("help", helpGroup());
  page->setGroup("danger", eraseGroup(client.storage()));
  client.setPage("/settings",
                 [page](const web::PageRequest& request) { return page->render(request); });
  client.setPageAction("/settings",
                       [page](const web::PageRequest& request) { return page->post(request); });
  return page;
}

} // namespace quorrel::settings
