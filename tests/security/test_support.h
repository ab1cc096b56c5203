// Hex conversion and fixed randomness for the security tests.
#pragma once

#include "client/core/random.h"

#include <cstdint>
#include <deque>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::security::testing {

inline std::vector<std::uint8_t> fromHex(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
    bytes.push_back(
        static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16)));
  }
  return bytes;
}

inline std::span<const std::uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Hands out the queued byte strings in order, one per request, in place of the system generator
// while it lives. Asking for more, or for another length, fails the test.
class FixedRandom final : public RandomSource {
public:
  explicit FixedRandom(std::vector<std::vector<std::uint8_t>> answers)
      : answers_(answers.begin(), answers.end()) {
    setRandomSource(this);
  }
  ~FixedRandom() override { setRandomSource(nullptr); }
  FixedRandom(const FixedRandom&) = delete;
  FixedRandom& operator=(const FixedRandom&) = delete;

  void fill(std::span<std::uint8_t> bytes) override {
    if (answers_.empty() || answers_.front().size() != bytes.size()) {
      throw std::logic_error("unexpected request for random bytes");
    }
    std::copy(answers_.front().begin(), answers_.front().end(), bytes.begin());
    answers_.pop_front();
  }

private:
  std::deque<std::vector<std::uint8_t>> answers_;
};

} // namespace quorrel::security::testing
