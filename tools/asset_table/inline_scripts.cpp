// A small scanner of HTML tags: enough to find scripts and script-bearing attributes, as a page
// or template of this project writes them.
#include "tools/asset_table/inline_scripts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace quorrel::tools {

namespace {

// Walks a page from one '<' to the next and collects the text of inline scripts that would run,
// throwing UnlistableScript for what it refuses. inlineScripts drives the scan: readTag parses an
// opening tag, refuseScriptAttributes checks its attributes, and runsAsScript decides by type
// whether a script element counts. findClosingTag then carries the scan over the content of
// script, style, textarea and title elements, so that text there that looks like markup isn't read
// as tags.
struct Attribute {
  std::string name;
  std::string value;
};

struct Tag {
  std::string name;
  std::vector<Attribute> attributes;
  std::size_t end; // just past '>'
};

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && isSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

// Reads the tag that starts at `html[start] == '<'`, whose name starts with a letter.
Tag readTag(std::string_view html, std::size_t start) {
  Tag tag;
  std::size_t at = start + 1;
  while (at < html.size() &&
         (std::isalnum(static_cast<unsigned char>(html[at])) || html[at] == '-'))
    tag.name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[at++])));
  while (at < html.size()) {
    // A slash only separates here, so "<br/>" reaches its '>' with no attributes.
    while (at < html.size() && (isSpace(html[at]) || html[at] == '/'))
      ++at;
    if (at >= html.size()) break;
    if (html[at] == '>') {
      tag.end = at + 1;
      return tag;
    }
    Attribute attribute;
    while (at < html.size() && !isSpace(html[at]) && html[at] != '=' && html[at] != '>' &&
           html[at] != '/')
      attribute.name += html[at++];
    attribute.name = lowerCase(attribute.name);
    while (at < html.size() && isSpace(html[at]))
      ++at;
    if (at < html.size() && html[at] == '=') {
      ++at;
      while (at < html.size() && isSpace(html[at]))
        ++at;
      if (at < html.size() && (html[at] == '"' || html[at] == '\'')) {
        const char quote = html[at++];
        // A quoted value runs to its matching quote, so the '>' in title="a > b" doesn't end the
        // tag. With no matching quote, the break leads to the throw below.
        const std::size_t close = html.find(quote, at);
        if (close == std::string_view::npos) break;
        attribute.value = std::string(html.substr(at, close - at));
        at = close + 1;
      } else {
        // An unquoted value may contain slashes, as in href=/a/b, so only a space or '>' ends it.
        while (at < html.size() && !isSpace(html[at]) && html[at] != '>')
          attribute.value += html[at++];
      }
    }
    // A stray '=' leaves the name empty; its value has been read past, and the attribute is
    // dropped.
    if (!attribute.name.empty()) tag.attributes.push_back(std::move(attribute));
  }
  throw UnlistableScript("a <" + tag.name + "> tag is not closed");
}

// Returns the first match when a name is repeated, as HTML does. The pointer leads into the tag
// and is valid only as long as the tag is.
const Attribute* findAttribute(const Tag& tag, std::string_view name) {
  for (const Attribute& attribute : tag.attributes)
    if (attribute.name == name) return &attribute;
  return nullptr;
}

void refuseScriptAttributes(const Tag& tag) {
  static constexpr std::array<std::string_view, 5> urlAttributes{"href", "src", "action",
                                                                 "formaction", "xlink:href"};
  for (const Attribute& attribute : tag.attributes) {
    // "onclick" counts as a handler, but "on" alone and names with a digit or hyphen after it,
    // such as "on-load", don't.
    const bool eventHandler = attribute.name.size() > 2 && attribute.name.starts_with("on") &&
                              std::all_of(attribute.name.begin(), attribute.name.end(),
                                          [](unsigned char c) { return std::isalpha(c); });
    if (eventHandler)
      throw UnlistableScript("the event-handler attribute " + attribute.name + " of <" + tag.name +
                             "> would be blocked; attach the handler from a script file");
    // Trimming and lower-casing come first, so " JavaScript:go()" is refused too.
    if (std::find(urlAttributes.begin(), urlAttributes.end(), attribute.name) !=
            urlAttributes.end() &&
        lowerCase(trim(attribute.value)).starts_with("javascript:"))
      throw UnlistableScript("the javascript: URL in " + attribute.name + " of <" + tag.name +
                             "> would be blocked");
  }
}

// A <script> runs when it has no type or a JavaScript one; any other type makes a data block.
bool runsAsScript(const Tag& tag) {
  // An import map isn't code, but a content security policy checks an inline one like a script, so
  // it needs a digest too. The empty entry covers type="".
  static constexpr std::array<std::string_view, 14> scriptTypes{
      "",
      "module",
      "importmap",
      "text/javascript",
      "application/javascript",
      "application/ecmascript",
      "application/x-ecmascript",
      "application/x-javascript",
      "text/ecmascript",
      "text/jscript",
      "text/livescript",
      "text/x-ecmascript",
      "text/x-javascript",
      "text/javascript1.5",
  };
  const Attribute* type = findAttribute(tag, "type");
  if (type == nullptr) return true;
  const std::string value = lowerCase(trim(type->value));
  // The prefix accepts other versioned names, such as "text/javascript1.7"; "application/json"
  // matches neither test and makes a data block.
  return std::find(scriptTypes.begin(), scriptTypes.end(), value) != scriptTypes.end() ||
         value.starts_with("text/javascript1.");
}

// Where "</name" starts, in any letter case.
std::size_t findClosingTag(std::string_view html, std::size_t from, std::string_view name) {
  // The name must be given in lower case, because only the page's text is lowered before the
  // comparison.
  const std::string closing = "</" + std::string(name);
  for (std::size_t at = html.find("</", from); at != std::string_view::npos;
       at = html.find("</", at + 2)) {
    if (lowerCase(html.substr(at, closing.size())) == closing) return at;
  }
  throw UnlistableScript("a <" + std::string(name) + "> element is not closed");
}

std::string normaliseLineBreaks(std::string_view text) {
  std::string normalised;
  normalised.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    // "a\r\nb\rc" becomes "a\nb\nc": the pair makes one break, and a lone carriage return makes
    // one as well.
    if (text[at] == '\r') {
      normalised += '\n';
      if (at + 1 < text.size() && text[at + 1] == '\n') ++at;
    } else {
      normalised += text[at];
    }
  }
  return normalised;
}

} // namespace

std::vector<std::string> inlineScripts(std::string_view html) {
  std::vector<std::string> scripts;
  std::size_t at = 0;
  while ((at = html.find('<', at)) != std::string_view::npos) {
    if (html.substr(at).starts_with("<!--")) {
      const std::size_t close = html.find("-->", at + 4);
      // An unclosed comment takes in the rest of the page, so the scan ends with the scripts found
      // so far.
      if (close == std::string_view::npos) break;
      at = close + 3;
      continue;
    }
    // Closing tags, a doctype and a bare '<' as in "a < b" are stepped over here, which keeps
    // readTag's rule that a letter follows.
    if (at + 1 >= html.size() || !std::isalpha(static_cast<unsigned char>(html[at + 1]))) {
      ++at;
      continue;
    }
    const Tag tag = readTag(html, at);
    refuseScriptAttributes(tag);
    at = tag.end;
    if (tag.name == "script") {
      // The end is sought for external scripts and data blocks as well, since their content
      // mustn't be scanned for tags either.
      const std::size_t close = findClosingTag(html, at, "script");
      const std::string_view text = html.substr(at, close - at);
      if (findAttribute(tag, "src") == nullptr && runsAsScript(tag)) {
        // Data blocks never get here, so they may hold template tags. The number in the message
        // counts only the scripts that are listed, not external ones or data blocks.
        if (text.find("{{") != std::string_view::npos)
          throw UnlistableScript("inline script " + std::to_string(scripts.size() + 1) +
                                 " changes with the values filled into the template, so no "
                                 "digest can allow it; move what varies into a data block");
        scripts.push_back(normaliseLineBreaks(text));
      }
      // Stops on the closing tag itself; the next pass sees '/' after '<' and moves on.
      at = close;
    } else if (tag.name == "style" || tag.name == "textarea" || tag.name == "title") {
      at = findClosingTag(html, at, tag.name);
    }
  }
  return scripts;
}

} // namespace quorrel::tools
