// The shell's compiled-in configuration: the product, its identifier and its one window.
#pragma once

#include <string_view>

namespace quorrel::shell {

struct WindowOptions {
  std::string_view label;
  std::string_view title;
  // Logical pixels of the area inside the frame.
  int width;
  int height;
  int minimumWidth;
  int minimumHeight;
};

struct AppConfiguration {
  std::string_view productName;
  std::string_view version;
  // A reverse-domain name; also the secure store's service name.
  std::string_view identifier;
  std::string_view executableName;
  std::string_view description;
  WindowOptions window;
};

// The configuration this build was made with (the identifier is the build setting
// QUORREL_APP_IDENTIFIER).
const AppConfiguration& appConfiguration();

} // namespace quorrel::shell
