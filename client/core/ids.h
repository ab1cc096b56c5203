// Record ids: random UUIDs, and the ids derived from bank-feed import keys.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorrel {

class RandomSource;

class IdSource {
public:
  virtual ~IdSource() = default;
  virtual std::string newId() = 0;
};

// Version-4 UUIDs from the program's randomness.
class RandomIdSource final : public IdSource {
public:
  std::string newId() override;
};

// "00000000-0000-4000-8000-000000000001", "…0002", … for tests.
class SequentialIdSource final : public IdSource {
public:
  std::string newId() override;

private:
  std::uint64_t next_ = 1;
};

std::string uuidV4(RandomSource& random);

// A fresh id from the program's id source.
std::string newId();
// Replaces the program's id source (tests); nullptr restores random UUIDs.
void setIdSource(IdSource* replacement);

// The 128-bit cyrb128 hash of a text's UTF-16 code units, as the words h1..h4.
std::array<std::uint32_t, 4> cyrb128(std::string_view utf8);
// The id of a record made from an import key: its cyrb128 hash laid out as a UUID with version
// nibble 8, so every device importing the same item makes the same id.
std::string idFromImportKey(std::string_view key);

} // namespace quorrel
