// Collecting a form's messages.
#include "client/money/entry/form_errors.h"

namespace quorrel::entry {

void FormErrors::add(std::string_view field, std::string_view message) {
  if (field.empty()) {
    if (general_.empty()) general_ = std::string(message);
    return;
  }
  if (of(field)) return;
  fields_.emplace_back(std::string(field), std::string(message));
}

// The pointer reaches into fields_, so a later add that grows the list can leave it dangling.
const std::string* FormErrors::of(std::string_view field) const {
  for (const auto& [name, message] : fields_)
    if (name == field) return &message;
  return nullptr;
}

// Call it after the last add: once this fills the general message, add drops any other.
void FormErrors::closeWithGeneral() {
  if (!fields_.empty() && general_.empty()) general_ = std::string(kRequiredFieldsNeedInput);
}

} // namespace quorrel::entry
