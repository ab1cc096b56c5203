// Where the client's randomness comes from: the system's secure generator, or a seeded one in
// tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorrel {

class RandomSource {
public:
  virtual ~RandomSource() = default;
  virtual void fill(std::span<std::uint8_t> bytes) = 0;
};

// getrandom(2); it never falls back to a weaker generator.
class SystemRandom final : public RandomSource {
public:
  void fill(std::span<std::uint8_t> bytes) override;
};

// A repeatable stream for tests (SplitMix64); never for keys.
class SeededRandom final : public RandomSource {
public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
  void fill(std::span<std::uint8_t> bytes) override;

private:
  std::uint64_t state_;
};

RandomSource& randomSource();
// Replaces the program's randomness (tests); nullptr restores the system generator.
void setRandomSource(RandomSource* replacement);

// A number in [0, 1) with 53 random bits, like Math.random.
double randomUnit();

} // namespace quorrel
