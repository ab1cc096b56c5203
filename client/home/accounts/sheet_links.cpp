// Encoding the accounts page's addresses.
#include "client/home/accounts/sheet_links.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace quorrel::accounts {

// Builds the page's addresses from name and value pairs, with queryOf as the one encoder behind
// the other two functions. Values are escaped byte by byte, so a space becomes %20; names are
// written as given and must need no escaping.
std::string queryOf(const std::vector<std::pair<std::string_view, std::string_view>>& pairs) {
  std::string query;
  for (const auto& [name, value] : pairs) {
    if (!query.empty()) query += '&';
    query.append(name).append("=");
    for (const char c : value) {
      // std::isalnum is undefined for negative values, which a plain char may hold.
      const unsigned char byte = static_cast<unsigned char>(c);
      if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
        query.push_back(c);
      } else {
        // Room for the percent sign, two hex digits and the terminating null.
        std::array<char, 4> escape{};
        std::snprintf(escape.data(), escape.size(), "%%%02X", byte);
        query.append(escape.data());
      }
    }
  }
  return query;
}

std::string dialogQuery(std::string_view dialog, std::string_view accountId) {
  return queryOf({{"sheet", "1"}, {"dialog", dialog}, {"id", accountId}});
}

std::string historyAddress(std::string_view accountId) {
  return "/accounts?" + queryOf({{"account", accountId}});
}

} // namespace quorrel::accounts
