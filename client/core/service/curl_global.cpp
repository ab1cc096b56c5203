// libcurl's process-wide start-up, done once.
#include "client/core/service/curl_global.h"

#include <curl/curl.h>
#include <stdexcept>

namespace quorrel::service {

void ensureCurlInitialized() {
  // A function-local static is initialised exactly once even when threads race here. libcurl is
  // never cleaned up: requests may still be finishing on worker threads while the program exits.
  static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (started != CURLE_OK)
    throw std::runtime_error(std::string("Could not start the network library: ") +
                             curl_easy_strerror(started));
}

} // namespace quorrel::service
