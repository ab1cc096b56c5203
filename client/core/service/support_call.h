// Function calls to the support endpoint, failing with the support error.
#pragma once

#include "client/core/json.h"
#include "client/core/service/service_client.h"

#include <string_view>

namespace quorrel::service {

inline constexpr std::string_view supportPath = "/api/support";

// Calls a support function (support_list_tickets, support_get_ticket, …) and returns its result.
// Every failure is a SupportError: "Could not reach support." when no answer came, else the
// body's message or "Support request failed (HTTP {status})." A mistake of the caller
// (RefusedPathError) is not turned into one.
json::Document callSupport(const ServiceClient& client, std::string_view function,
                           const json::Value& params);

} // namespace quorrel::service
