// Building template data.
#include "client/web/view_data.h"

#include "client/web/html_escape.h"

#include <algorithm>
#include <stdexcept>

namespace quorrel::web {

// Builds the value tree that templates are filled from. The setters wrap their argument in a value
// of the matching kind and store it through one method, which keeps keys and values parallel by
// index. Setting on a non-object or pushing on a non-list throws, while a lookup on a non-object
// just finds nothing.
Html escaped(std::string_view text) {
  return Html(escapeHtml(text));
}

ViewData ViewData::list(std::vector<ViewData> items) {
  ViewData data(Kind::List);
  data.values_ = std::move(items);
  return data;
}

ViewData& ViewData::put(std::string_view key, ViewData value) {
  if (kind_ != Kind::Object)
    throw std::logic_error("template data: set on a value that is not an object");
  const auto existing = std::find(keys_.begin(), keys_.end(), key);
  if (existing != keys_.end()) {
    // A repeated key keeps its first position: setting a, b and then a again leaves the order a,
    // b.
    values_[static_cast<std::size_t>(existing - keys_.begin())] = std::move(value);
  } else {
    keys_.emplace_back(key);
    values_.push_back(std::move(value));
  }
  return *this;
}

ViewData& ViewData::set(std::string_view key, std::string_view text) {
  ViewData value(Kind::Text);
  // Stored unescaped; the kind tells the renderer to escape it during conversion.
  value.text_ = std::string(text);
  return put(key, std::move(value));
}

ViewData& ViewData::set(std::string_view key, Html markup) {
  ViewData value(Kind::Markup);
  value.text_ = markup.markup();
  return put(key, std::move(value));
}

ViewData& ViewData::set(std::string_view key, bool flag) {
  ViewData value(Kind::Flag);
  value.flag_ = flag;
  return put(key, std::move(value));
}

ViewData& ViewData::set(std::string_view key, ViewData value) {
  return put(key, std::move(value));
}

ViewData& ViewData::push(ViewData item) {
  if (kind_ != Kind::List)
    throw std::logic_error("template data: push on a value that is not a list");
  values_.push_back(std::move(item));
  return *this;
}

const ViewData* ViewData::find(std::string_view key) const {
  if (kind_ != Kind::Object) return nullptr;
  const auto found = std::find(keys_.begin(), keys_.end(), key);
  // The pointer leads into the values vector, so adding another member may invalidate it.
  return found == keys_.end() ? nullptr : &values_[static_cast<std::size_t>(found - keys_.begin())];
}

} // namespace quorrel::web
