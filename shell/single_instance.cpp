// The window's lock and its socket over flock(2) and abstract Unix sockets, which exist on every
// Linux system, with or without a desktop session bus.
#include "shell/single_instance.h"

#include "client/core/storage/data_directory.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace quorrel::shell {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view presentedAnswer = "presented\n";
constexpr auto retryPause = std::chrono::milliseconds(50);

struct SocketAddress {
  sockaddr_un address{};
  socklen_t length = 0;
};

// FNV-1a: the name only has to be the same for every start of this build on one directory.
std::uint64_t nameHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : text) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Abstract names belong to no directory and vanish with the process that bound them, so a crash
// leaves nothing stale behind. The user id keeps two people's windows apart on one machine.
SocketAddress requestAddress(const std::filesystem::path& canonicalDirectory) {
  char name[64];
  std::snprintf(name, sizeof name, "quorrel-window-%u-%016llx", static_cast<unsigned>(getuid()),
                static_cast<unsigned long long>(nameHash(canonicalDirectory.native())));
  SocketAddress result;
  result.address.sun_family = AF_UNIX;
  const std::size_t nameLength = std::strlen(name);
  std::memcpy(result.address.sun_path + 1, name, nameLength);
  result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + nameLength);
  return result;
}

bool fromThisUser(int connection) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         credentials.uid == getuid();
}

int listenOn(const SocketAddress& name) {
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listener < 0) return -1;
  if (bind(listener, reinterpret_cast<const sockaddr*>(&name.address), name.length) == 0 &&
      listen(listener, 8) == 0)
    return listener;
  std::fprintf(stderr,
               "quorrel: later starts on this data directory cannot bring the window forward: %s\n",
               std::strerror(errno));
  close(listener);
  return -1;
}

enum class Asked { Presented, NoAnswer };

// Connects to the window holding the directory and waits until `deadline` for its answer.
Asked askToPresent(const SocketAddress& name, Clock::time_point deadline) {
  const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0) return Asked::NoAnswer;
  Asked outcome = Asked::NoAnswer;
  // A name bound by another user's program is not our window, whatever it answers.
  if (connect(connection, reinterpret_cast<const sockaddr*>(&name.address), name.length) == 0 &&
      fromThisUser(connection)) {
    std::string received;
    char buffer[32];
    while (received.size() < presentedAnswer.size()) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd ready{connection, POLLIN, 0};
      if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) break;
      const ssize_t count = read(connection, buffer, sizeof buffer);
      if (count <= 0) break;
      received.append(buffer, static_cast<std::size_t>(count));
    }
    if (received == presentedAnswer) outcome = Asked::Presented;
  }
  close(connection);
  return outcome;
}

} // namespace

PresentRequest::~PresentRequest() {
  if (connection_ >= 0) close(connection_);
}

PresentRequest::PresentRequest(PresentRequest&& other) noexcept
    : connection_(std::exchange(other.connection_, -1)) {}

void PresentRequest::confirm() {
  if (connection_ < 0) return;
  // A fresh connection's buffer takes these few bytes at once; MSG_NOSIGNAL because the later
  // start may have given up and gone.
  (void)send(connection_, presentedAnswer.data(), presentedAnswer.size(),
             MSG_NOSIGNAL | MSG_DONTWAIT);
  close(std::exchange(connection_, -1));
}

WindowInstance::~WindowInstance() {
  stopListening();
  // Closing the file releases the lock; the file itself stays, so no start ever locks a file
  // that another start is about to remove.
  close(lockFile_);
}

std::optional<PresentRequest> WindowInstance::nextRequest() {
  while (listener_ >= 0) {
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (connection < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return std::nullopt;
    }
    if (fromThisUser(connection)) return PresentRequest(connection);
    close(connection);
  }
  return std::nullopt;
}

void WindowInstance::stopListening() {
  if (listener_ >= 0) close(std::exchange(listener_, -1));
}

WindowClaim claimWindow(const std::filesystem::path& dataDirectory,
                        std::chrono::milliseconds patience) {
  std::filesystem::path directory;
  try {
    storage::prepareDataDirectory(dataDirectory);
    directory = std::filesystem::canonical(dataDirectory);
  } catch (const std::filesystem::filesystem_error&) {
    return {WindowClaimOutcome::Unguarded, nullptr};
  }
  const int lockFile = open((directory / windowLockFileName).c_str(),
                            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFile < 0) return {WindowClaimOutcome::Unguarded, nullptr};

  const SocketAddress name = requestAddress(directory);
  const Clock::time_point deadline = Clock::now() + patience;
  for (;;) {
    if (flock(lockFile, LOCK_EX | LOCK_NB) == 0)
      return {WindowClaimOutcome::First,
              std::make_unique<WindowInstance>(lockFile, listenOn(name))};
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (askToPresent(name, deadline) == Asked::Presented) {
      close(lockFile);
      return {WindowClaimOutcome::Presented, nullptr};
    }
    if (Clock::now() >= deadline) {
      close(lockFile);
      return {WindowClaimOutcome::Unanswered, nullptr};
    }
    // The holder is still binding its socket, or its window has closed and it is going away.
    std::this_thread::sleep_for(retryPause);
  }
  close(lockFile);
  return {WindowClaimOutcome::Unguarded, nullptr};
}

} // namespace quorrel::shell
