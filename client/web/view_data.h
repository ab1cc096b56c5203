// What a template is filled with: text (always escaped), HTML the code built itself, flags,
// and nested objects and lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::web {

// Markup that this program built itself (an icon, a rendered fragment), inserted as it is.
// Never make one from text that came from the household or a request: use `escaped`.
class Html {
public:
  Html() = default;
  explicit Html(std::string markup) : markup_(std::move(markup)) {}
  const std::string& markup() const { return markup_; }
  Html& operator+=(const Html& more) {
    markup_ += more.markup_;
    return *this;
  }

private:
  std::string markup_;
};

// Text as HTML: &, <, >, " and ' written as character references.
Html escaped(std::string_view text);

// A template's data. Whether a value is escaped depends on what it is, not on how the template
// writes it: text is escaped even inside {{{ }}}, and only Html is inserted as it is.
class ViewData {
public:
  enum class Kind { Object, List, Text, Markup, Flag };

  // An empty object.
  ViewData() = default;
  static ViewData list() { return ViewData(Kind::List); }
  static ViewData list(std::vector<ViewData> items);

  // Object members; setting a key again replaces its value.
  ViewData& set(std::string_view key, std::string_view text);
  ViewData& set(std::string_view key, const char* text) { return set(key, std::string_view(text)); }
  ViewData& set(std::string_view key, const std::string& text) {
    return set(key, std::string_view(text));
  }
  ViewData& set(std::string_view key, Html markup);
  ViewData& set(std::string_view key, bool flag);
  ViewData& set(std::string_view key, ViewData value);
  // List items.
  ViewData& push(ViewData item);

  Kind kind() const { return kind_; }
  // Text and Markup: the text as written (Text unescaped).
  const std::string& text() const { return text_; }
  bool flag() const { return flag_; }
  const std::vector<std::string>& keys() const { return keys_; }
  // Object values, in the order of keys(); list items.
  const std::vector<ViewData>& values() const { return values_; }
  // The member of that key; nullptr when there is none.
  const ViewData* find(std::string_view key) const;

private:
  explicit ViewData(Kind kind) : kind_(kind) {}
  ViewData& put(std::string_view key, ViewData value);

  Kind kind_ = Kind::Object;
  std::string text_;
  bool flag_ = false;
  std::vector<std::string> keys_;
  std::vector<ViewData> values_;
};

} // namespace quorrel::web
