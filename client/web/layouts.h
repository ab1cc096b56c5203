// Which frame a page is drawn in.
#pragma once

#include <string_view>

namespace quorrel::web {

enum class Layout {
  // The set-up wizard's pages: the page alone.
  Alone,
  // Public pages (start, sign-in, legal): the page with a footer linking to privacy and terms.
  Public,
  // Every other page: inside the application chrome with its sidebar.
  Chrome,
};

Layout layoutFor(std::string_view path);

} // namespace quorrel::web
