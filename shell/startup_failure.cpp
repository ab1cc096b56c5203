// The failure line, named after the product.
#include "shell/startup_failure.h"

#include "shell/app_configuration.h"

#include <cstdio>

namespace quorrel::shell {

// Prints the configured product name and `what` with explicit lengths ("%.*s"), since a
// string_view need not end in a null byte.
void reportRunFailure(std::string_view what) {
  const std::string_view product = appConfiguration().productName;
  std::fprintf(stderr, "error while running the %.*s application: %.*s\n",
               static_cast<int>(product.size()), product.data(), static_cast<int>(what.size()),
               what.data());
}

} // namespace quorrel::shell
