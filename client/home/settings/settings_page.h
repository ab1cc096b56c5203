// The page at /settings: the list of settings groups and the group chosen with `?group=`. Each
// group's editors come from the feature that owns them; a group without any says it is coming.
#pragma once

#include "client/web/page.h"
#include "client/web/toasts.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quorrel::web {
class AppClient;
}

namespace quorrel::settings {

// What a group's form post comes back with: the group's content drawn again (with the typed
// values and any messages), and the toast to show.
struct GroupAnswer {
  web::Html content;
  // Refused: the form is shown again with its messages (422 for a plain form post).
  bool refused = false;
  std::optional<web::Toast> toast;
};

struct SettingsGroupHandler {
  // The group's content: its sections and editors.
  std::function<web::Html(const web::PageRequest&)> draw;
  // A form posted to /settings?group=…, its fields decoded in order.
  std::function<GroupAnswer(const web::PageRequest&, const web::Parameters&)> post;
};

// Used on the client's thread.
class SettingsPage {
public:
  void setGroup(std::string id, SettingsGroupHandler handler);

  // GET: the chosen group (the first one when `group` names none) in the page frame.
  web::PageResult render(const web::PageRequest& request) const;
  // POST: the group's form. htmx gets the group's content alone, with the toast in HX-Trigger
  // (a refused form also comes back as 200, since htmx swaps only successful answers); a plain
  // form post is sent back to the group (303), or shown again with its messages (422).
  web::PageResult post(const web::PageRequest& request) const;

private:
  web::Html frame(const web::PageRequest& request, std::string_view groupId,
                  const web::Html& content) const;
  std::map<std::string, SettingsGroupHandler, std::less<>> groups_;
};

// Registers the page and its form posts at /settings; the returned page takes the groups.
std::shared_ptr<SettingsPage> registerSettings(web::AppClient& client);

} // namespace quorrel::settings
