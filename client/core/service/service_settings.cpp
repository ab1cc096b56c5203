// The service settings a running client starts with.
#include "client/core/service/service_settings.h"

#include <cstdlib>

#ifndef QUORREL_DEFAULT_SERVICE_ORIGIN
#define QUORREL_DEFAULT_SERVICE_ORIGIN ""
#endif

namespace quorrel::service {

ServiceSettings defaultServiceSettings() {
  ServiceSettings settings;
  const char* fromEnvironment = std::getenv("QUORREL_SERVICE_ORIGIN");
  settings.origin = fromEnvironment != nullptr ? fromEnvironment : QUORREL_DEFAULT_SERVICE_ORIGIN;
  return settings;
}

} // namespace quorrel::service
