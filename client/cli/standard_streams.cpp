// Block reads and writes of standard input and output.
#include "client/cli/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quorrel::cli {
namespace {

constexpr std::size_t kBlock = 1 << 20;

} // namespace

std::string readStandardInput() {
  std::string text;
  // A regular file tells its size, so the text is read into one allocation.
  struct stat status {};
  if (fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
    text.reserve(static_cast<std::size_t>(status.st_size) + 1);
  std::size_t length = 0;
  for (;;) {
    if (text.size() - length < kBlock) text.resize(length + kBlock);
    const ssize_t got = ::read(STDIN_FILENO, text.data() + length, text.size() - length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      throw std::system_error(errno, std::generic_category(), "cannot read standard input");
    if (got == 0) break;
    length += static_cast<std::size_t>(got);
  }
  text.resize(length);
  return text;
}

bool writeStandardOutput(std::string_view text) {
  // Whatever the streams hold goes first, so output keeps its order.
  std::cout.flush();
  std::fflush(stdout);
  while (!text.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string argumentOrStandardInput(const std::string& argument) {
  return argument == "-" ? readStandardInput() : argument;
}

} // namespace quorrel::cli
