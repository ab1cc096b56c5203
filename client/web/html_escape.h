// Writing text into HTML so that it stays text, and cannot reorder the page around it.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::web {

// `text` with &, <, >, " and ' written as character references. Bidirectional embeddings,
// overrides and isolates the text opens and does not close are closed at its end, so a name
// holding U+202E (right-to-left override) reverses only itself, never the words after it.
std::string escapeHtml(std::string_view text);

} // namespace quorrel::web
