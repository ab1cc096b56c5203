// The Help group has nothing to save: it is drawn and nothing else.
#include "client/home/settings/help_group.h"

#include "client/web/template_renderer.h"

namespace quorrel::settings {

SettingsGroupHandler helpGroup() {
  return {[](const web::PageRequest& request) {
            return request.services.templates.render("home/settings/help_group.html",
                                                     web::ViewData());
          },
          nullptr};
}

} // namespace quorrel::settings
