// libcurl's process-wide start-up, done once.
#pragma once

namespace quorrel::service {

// Runs curl_global_init the first time it is called, from whichever thread; later calls wait for
// that first one. Throws std::runtime_error when libcurl cannot start.
void ensureCurlInitialized();

} // namespace quorrel::service
