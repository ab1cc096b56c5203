// Where the hosted service lives and how long the client waits for it.
#pragma once

#include <chrono>
#include <string>

namespace quorrel::service {

// Plain http is for tests against a service on this machine only; real origins are https.
enum class PlainHttp { Refused, AllowedOnLoopback };

struct ServiceSettings {
  // "https://service.example": scheme, host and optional port, nothing else. Empty means no
  // service is configured, and every request fails as offline without touching the network.
  std::string origin;
  PlainHttp plainHttp = PlainHttp::Refused;
  std::chrono::milliseconds connectTimeout{10'000};
  // The whole exchange, including a large document upload on a slow link.
  std::chrono::milliseconds totalTimeout{120'000};
};

// The origin this build was configured with (QUORREL_SERVICE_ORIGIN at build time), replaced by
// the environment variable QUORREL_SERVICE_ORIGIN when it is set, even to an empty text.
ServiceSettings defaultServiceSettings();

} // namespace quorrel::service
