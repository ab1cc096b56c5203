// A fixed-size buffer for key material that is wiped when it is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace quorrel::security {

// The size is fixed at construction so the bytes never move to a new allocation and leave an
// unwiped copy behind. Copies are deliberate and wiped in their turn; a moved-from value is empty.
class SecretBytes {
public:
  SecretBytes() = default;
  // `size` zero bytes.
  explicit SecretBytes(std::size_t size);
  explicit SecretBytes(std::span<const std::uint8_t> bytes);
  SecretBytes(const SecretBytes& other);
  SecretBytes(SecretBytes&& other) noexcept;
  SecretBytes& operator=(const SecretBytes& other);
  SecretBytes& operator=(SecretBytes&& other) noexcept;
  ~SecretBytes();

  std::uint8_t* data() { return bytes_.get(); }
  const std::uint8_t* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::span<std::uint8_t> span() { return {bytes_.get(), size_}; }
  std::span<const std::uint8_t> span() const { return {bytes_.get(), size_}; }
  operator std::span<const std::uint8_t>() const { return span(); }

  // Wipes and releases the bytes now rather than at destruction.
  void clear();

private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_ = 0;
};

} // namespace quorrel::security
