// The page at /settings: the groups this device is offered and the group chosen with `?group=`.
// Each group's editors come from the feature that owns them; a group whose feature is not built
// is not listed. The same page answers the feature finder's searches (`?finder=`).
#pragma once

#include "client/home/settings/device_facts.h"
#include "client/web/page.h"
#include "client/web/toasts.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::web {
class AppClient;
}
namespace quorrel::storage {
class DeviceStorage;
}

namespace quorrel::settings {

// What a group's form post comes back with: the group's content drawn again (with the typed
// values and any messages), and the toast to show.
struct GroupAnswer {
  web::Html content;
  // Refused: the form is shown again with its messages (422 for a plain form post).
  bool refused = false;
  std::optional<web::Toast> toast;
  // An answer of the group's own (JSON for a page script), sent as it is, with the toast.
  std::optional<web::Response> answer;
};

struct SettingsGroupHandler {
  // The group's content: its sections and editors.
  std::function<web::Html(const web::PageRequest&)> draw;
  // A post to /settings?group=…: a form, its fields decoded in order; for any other body (a
  // file's text) the fields are empty and the body is the request's.
  std::function<GroupAnswer(const web::PageRequest&, const web::Parameters&)> post;
};

// The groups offered on this device now, in order, and the facts they were chosen by.
struct SettingsOffer {
  DeviceFacts facts;
  std::vector<std::string_view> groups;
  bool offers(std::string_view groupId) const;
};

// The finder's answer to GET /settings?finder=…, given what is offered.
using SearchHandler = std::function<web::PageResult(const web::PageRequest&, const SettingsOffer&)>;

// Used on the client's thread.
class SettingsPage {
public:
  explicit SettingsPage(storage::DeviceStorage& storage) : storage_(storage) {}

  void setGroup(std::string id, SettingsGroupHandler handler);
  void setSearch(SearchHandler handler);

  // A group is offered once it has a handler and its gate passes for this device.
  SettingsOffer offer() const;

  // GET: the chosen group (the first offered one when `group` names none) in the page frame.
  web::PageResult render(const web::PageRequest& request) const;
  // POST: the group's form. htmx gets the group's content alone, with the toast in HX-Trigger
  // (a refused form also comes back as 200, since htmx swaps only successful answers); a plain
  // form post is sent back to the group (303), or shown again with its messages (422).
  web::PageResult post(const web::PageRequest& request) const;

private:
  web::Html frame(const web::PageRequest& request, const SettingsOffer& offer,
                  std::string_view groupId, const web::Html& content) const;
  // The offered group the request names, else the first offered one; empty when none is.
  std::string_view chosenGroup(const web::PageRequest& request, const SettingsOffer& offer) const;

  storage::DeviceStorage& storage_;
  std::map<std::string, SettingsGroupHandler, std::less<>> groups_;
  SearchHandler search_;
};

// Registers the page and its form posts at /settings, with the groups the settings feature owns
// (General, Money, Your data, Help, Erase device data); the returned page takes the others.
std::shared_ptr<SettingsPage> registerSettings(web::AppClient& client);

} // namespace quorrel::settings
