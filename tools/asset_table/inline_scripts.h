// Finds the inline scripts of a page or template so that the build can list their digests.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::tools {

// Script in a page that no digest can allow, so the production policy would block it.
class UnlistableScript : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The text of every inline script of `html` that a browser would run, in document order, with
// line breaks normalised as the HTML parser does, so that its digest matches the browser's.
// Data blocks (a <script> whose type is not JavaScript) are not scripts and are skipped. Throws
// UnlistableScript for an inline script whose text varies at run time (a {{ }} template tag),
// for an event-handler attribute (on...=) and for a javascript: URL.
std::vector<std::string> inlineScripts(std::string_view html);

} // namespace quorrel::tools
