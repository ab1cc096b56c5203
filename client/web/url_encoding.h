// Percent-decoding of paths, query strings and form bodies.
#pragma once

#include "client/web/http_message.h"

#include <string>
#include <string_view>

namespace quorrel::web {

// %XX sequences replaced by their bytes; a malformed one is kept as it is. "+" stays "+".
std::string percentDecode(std::string_view text);

// `text` as a query value: unreserved characters (letters, digits, - _ . ~) as they are, every
// other byte as %XX.
std::string percentEncode(std::string_view text);

// "a=1&b=x+y": the pairs in order, "+" read as a space, then percent-decoded. A pair without
// "=" has an empty value; empty pairs are skipped.
Parameters parseQuery(std::string_view query);

} // namespace quorrel::web
