// The content-security digest of a script: 'sha256-<base64 of its SHA-256>'.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::tools {

std::string scriptDigest(std::string_view script);

} // namespace quorrel::tools
