// The navigation rules, on URL text alone.
#include "shell/navigation_policy.h"

#include "shell/app_scheme_server.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace quorrel::shell {

namespace {

std::string lowerScheme(std::string_view uri) {
  const std::size_t colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme(uri.substr(0, colon));
  const bool valid = std::isalpha(static_cast<unsigned char>(scheme.front())) &&
                     std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                       return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                     });
  if (!valid) return {};
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

bool hasControlCharacters(std::string_view uri) {
  // Taking bytes as unsigned matters: as signed values, those above 0x7f would be negative and
  // count as control characters.
  return std::any_of(uri.begin(), uri.end(),
                     [](unsigned char c) { return c < 0x20 || c == 0x7f || c == ' '; });
}

} // namespace

bool mayOpenWithSystem(std::string_view uri) {
  if (hasControlCharacters(uri)) return false;
  const std::string scheme = lowerScheme(uri);
  // Something must follow the colon: "tel:" has size 4, which is not more than 3 + 1, and is
  // refused.
  if (scheme == "mailto" || scheme == "tel") return uri.size() > scheme.size() + 1;
  if (scheme != "http" && scheme != "https") return false;
  const std::string_view rest = uri.substr(scheme.size() + 1);
  if (!rest.starts_with("//")) return false;
  // Without a closing delimiter the count stays huge and substr stops at the end of the text.
  const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  const std::string_view host = authority.substr(authority.rfind('@') + 1);
  return !host.empty() && host.front() != ':';
}

bool isAppPage(std::string_view uri) {
  return appLocation(uri).has_value();
}

NavigationChoice chooseNavigation(std::string_view uri, NavigationTarget target,
                                  Initiator initiator) {
  // An app page meant for a new window fails this test and is then refused, since its scheme is
  // not one the system may open.
  if (target == NavigationTarget::ThisWindow && isAppPage(uri)) return NavigationChoice::Load;
  if (initiator == Initiator::Person && mayOpenWithSystem(uri))
    return NavigationChoice::OpenWithSystem;
  return NavigationChoice::Refuse;
}

} // namespace quorrel::shell
