// The system's secure generator, a seeded test generator and the program-wide choice.
#include "client/core/random.h"

#include <cerrno>
#include <stdexcept>
#include <sys/random.h>

namespace quorrel {

// Fills byte spans from the kernel's generator or from a seeded stream, and builds unit doubles on
// whichever source is current. The source is looked up on each draw, so a replacement takes effect
// from the next one.
void SystemRandom::fill(std::span<std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // getrandom may give fewer bytes than asked, so each round asks for the rest.
    const ssize_t got = getrandom(bytes.data() + done, bytes.size() - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("The system's random number generator is not available.");
    }
    done += static_cast<std::size_t>(got);
  }
}

void SeededRandom::fill(std::span<std::uint8_t> bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // One state step serves eight bytes, lowest first. Each call starts a new step, so two fills
    // of 4 bytes differ from one fill of 8.
    if (at % 8 == 0) {
      state_ += 0x9E3779B97F4A7C15ull;
    }
    std::uint64_t mixed = state_;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    mixed ^= mixed >> 31;
    bytes[at] = static_cast<std::uint8_t>(mixed >> ((at % 8) * 8));
  }
}

namespace {
RandomSource* replacementRandom = nullptr;
}

RandomSource& randomSource() {
  static SystemRandom system;
  return replacementRandom ? *replacementRandom : system;
}

void setRandomSource(RandomSource* replacement) {
  // The pointer is not owned; the replacement must outlive its use here.
  replacementRandom = replacement;
}

double randomUnit() {
  std::uint8_t bytes[8];
  randomSource().fill(bytes);
  std::uint64_t bits = 0;
  for (std::uint8_t byte : bytes)
    bits = (bits << 8) | byte;
  // Dropping 11 of 64 bits leaves 53, which a double holds exactly, so the largest result is 1 -
  // 2^-53.
  return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

} // namespace quorrel
