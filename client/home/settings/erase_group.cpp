// Erasing the open offline household.
#include "client/home/settings/erase_group.h"

#include "client/core/js_text.h"
#include "client/core/storage/offline_accounts.h"
#include "client/home/settings/preferences_form.h"
#include "client/web/template_renderer.h"

#include <exception>

namespace quorrel::settings {
namespace {

// Draws the confirmation form for wiping the open offline household and carries the wipe out.
// First view and post alike go through draw, which renders one template from the typed text, an
// error message and an erased flag. The post handler settles on the first case that applies:
// another action, unconfirmed text, a failed wipe, success. It keeps a reference to the device
// storage, which must outlive the handler.
constexpr std::string_view kTemplate = "home/settings/erase_group.html";

web::Html draw(const web::PageRequest& request, std::string_view typed, std::string_view error,
               bool erased) {
  web::ViewData data;
  data.set("typed", typed).set("erased", erased).set("ready", erasureConfirmed(typed));
  if (!error.empty()) data.set("confirmError", error);
  return request.services.templates.render(kTemplate, data);
}

} // namespace

bool erasureConfirmed(std::string_view typed) {
  // " Delete " is trimmed and lower-cased to "delete" and passes; "delete it" does not.
  return jsLowerCase(jsTrim(typed)) == "delete";
}

SettingsGroupHandler eraseGroup(storage::DeviceStorage& storage) {
  auto post = [&storage](const web::PageRequest& request, const web::Parameters& form) {
    const std::string_view typed = lastValue(form, "confirm").value_or("");
    GroupAnswer answer;
    // A missing action lands here too, so only an explicit "erase" can get as far as the wipe.
    if (lastValue(form, "action") != "erase") {
      answer.content = draw(request, typed, {}, false);
      return answer;
    }
    if (!erasureConfirmed(typed)) {
      answer.content = draw(request, typed, "Type delete to confirm.", false);
      answer.refused = true;
      return answer;
    }
    try {
      storage::OfflineAccounts(storage).wipeCurrentOfflineAccount();
    } catch (const std::exception&) {
      // The typed text is kept, so the form stays ready for another try.
      answer.content = draw(request, typed, {}, false);
      answer.refused = true;
      answer.toast = web::Toast{web::ToastTone::Error, std::string(kEraseFailedMessage)};
      return answer;
    }
    answer.content = draw(request, {}, {}, true);
    answer.toast = web::Toast{web::ToastTone::Success, std::string(kErasedMessage)};
    return answer;
  };
  return {[](const web::PageRequest& request) { return draw(request, {}, {}, false); },
          std::move(post)};
}

} // namespace quorrel::settings
