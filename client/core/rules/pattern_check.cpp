// Compiling a pattern as the matcher would and explaining a failure.
#include "client/core/rules/pattern_check.h"

#include "client/core/rules/pattern_options.h"

namespace quorrel {
namespace {

// Compiles a pattern with the matcher's options and turns RE2's error code into a sentence for the
// user. `patternRefusal` sorts the failures: unsupported operators go to `perlOperatorRefusal`,
// back-references and oversized patterns get fixed messages, and the rest share a general sentence
// completed by `detail`. The compiled pattern is used only for its status and then discarded.
bool isBackReference(std::string_view escape) {
  return escape.size() >= 2 && escape[0] == '\\' &&
         ((escape[1] >= '1' && escape[1] <= '9') || escape[1] == 'k');
}

// RE2 names `(?<` for look-behind and for named groups alike; the pattern tells them apart.
std::string perlOperatorRefusal(std::string_view pattern, std::string_view op) {
  // Searches the whole pattern because the reported operator alone does not show what follows
  // `(?<`. This test must precede the named-group one: "(?<=a)b" would otherwise be explained as a
  // badly written group.
  if (op == "(?=" || op == "(?!" || pattern.find("(?<=") != std::string_view::npos ||
      pattern.find("(?<!") != std::string_view::npos)
    return "Look-ahead and look-behind, such as (?=…) or (?<!…), cannot be used in a rule's "
           "pattern.";
  if (op == "(?<") return "Write a named group as (?P<name>…): (?<name>…) cannot be used here.";
  return "This pattern uses " + std::string(op) + ", which rule patterns do not support.";
}

// Returns a fragment without a closing full stop, since `patternRefusal` puts it after a colon and
// adds the stop. For the pattern "*a" it gives "* has nothing before it to repeat".
std::string detail(const re2::RE2& compiled) {
  switch (compiled.error_code()) {
  case re2::RE2::ErrorMissingParen:
    return "a bracket ( is never closed";
  case re2::RE2::ErrorUnexpectedParen:
    return "a ) has no ( before it";
  case re2::RE2::ErrorMissingBracket:
    return "a [ is never closed";
  case re2::RE2::ErrorTrailingBackslash:
    return "it ends with a lone \\";
  case re2::RE2::ErrorRepeatArgument:
    return compiled.error_arg() + " has nothing before it to repeat";
  case re2::RE2::ErrorRepeatOp:
    return compiled.error_arg() + " repeats a repetition";
  case re2::RE2::ErrorRepeatSize:
    return "the count " + compiled.error_arg() + " is not valid (at most 1000)";
  case re2::RE2::ErrorBadEscape:
    return compiled.error_arg() + " is not a known escape";
  case re2::RE2::ErrorBadCharRange:
    return compiled.error_arg() + " is not a valid range";
  default:
    return compiled.error();
  }
}

} // namespace

std::optional<std::string> patternRefusal(std::string_view pattern) {
  // Compiles directly instead of calling `compiledPattern`, which returns only nullptr on failure
  // and so loses the error code and argument needed here.
  const re2::RE2 compiled(re2::StringPiece(pattern.data(), pattern.size()), rulePatternOptions());
  if (compiled.ok()) return std::nullopt;
  switch (compiled.error_code()) {
  case re2::RE2::ErrorBadPerlOp:
    return perlOperatorRefusal(pattern, compiled.error_arg());
  case re2::RE2::ErrorBadEscape:
    // Other bad escapes leave the switch and get the general sentence, where `detail` names the
    // escape.
    if (isBackReference(compiled.error_arg()))
      return "Back-references, such as \\1, cannot be used in a rule's pattern.";
    break;
  case re2::RE2::ErrorPatternTooLarge:
    return "This pattern is too large to run: make it shorter.";
  default:
    break;
  }
  return "This pattern is not a valid regular expression: " + detail(compiled) + ".";
}

} // namespace quorrel
