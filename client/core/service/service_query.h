// Query parameters on a service path, percent-encoded so the path stays a valid /api/ path.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::service {

// Appends "?name=value", or "&name=value" when the path already has a query, with both parts
// percent-encoded (only letters, digits and "-._~" are kept as they are).
void appendQueryParameter(std::string& path, std::string_view name, std::string_view value);

} // namespace quorrel::service
