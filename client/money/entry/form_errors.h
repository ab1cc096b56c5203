// The messages a refused form shows: one under each field at fault, in the order the form
// lists its fields, and one general message beside the submit button.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorrel::entry {

// Shown beside the submit button when every failure sits under a field.
inline constexpr std::string_view kRequiredFieldsNeedInput = "Required Fields Need Input";

class FormErrors {
public:
  // The first message for a field stands; later ones are dropped. An empty field is the
  // general message.
  void add(std::string_view field, std::string_view message);
  // The message under the field; nullptr when it has none.
  const std::string* of(std::string_view field) const;
  const std::string& general() const { return general_; }
  bool empty() const { return fields_.empty() && general_.empty(); }
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
  // Sets the general message to kRequiredFieldsNeedInput when there are field messages and no
  // general one.
  void closeWithGeneral();

private:
  std::vector<std::pair<std::string, std::string>> fields_;
  std::string general_;
};

} // namespace quorrel::entry
