// The seeded generator the simulation draws from: the public mulberry32 algorithm, bit for bit as
// a JavaScript engine runs it, so a seed gives the same figures in every edition of the app.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace quorrel::planning {

// The state grows by this constant before every draw.
inline constexpr std::uint32_t kMulberryStep = 0x6D2B79F5u;

class Mulberry32 {
public:
  explicit Mulberry32(std::uint32_t seed) : state_(seed) {}

  // A number in [0, 1).
  double next() {
    state_ += kMulberryStep;
    std::uint32_t t = state_;
    t = (t ^ (t >> 15)) * (t | 1u);
    t = (t + (t ^ (t >> 7)) * (t | 61u)) ^ t;
    return static_cast<double>(t ^ (t >> 14)) / 4294967296.0;
  }

  // Moves on by `draws` draws at once: the state only ever grows by the constant.
  void skip(std::uint64_t draws) { state_ += static_cast<std::uint32_t>(draws * kMulberryStep); }

  // The generator as it stands after `draws` draws from `seed`.
  static Mulberry32 at(std::uint32_t seed, std::uint64_t draws) {
    Mulberry32 generator(seed);
    generator.skip(draws);
    return generator;
  }

  std::uint32_t state() const { return state_; }

private:
  std::uint32_t state_;
};

// A standard normal draw by the Box–Muller transform, from two uniform draws (the first floored
// at 10^-12 so its logarithm stays finite).
inline double normalDraw(Mulberry32& generator) {
  const double first = std::max(1e-12, generator.next());
  const double second = generator.next();
  return std::sqrt(-2.0 * std::log(first)) * std::cos(2.0 * std::numbers::pi * second);
}

} // namespace quorrel::planning
