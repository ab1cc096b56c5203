// Attachment bytes on this device: the files a transaction's attachment references point to.
#pragma once

#include "client/core/storage/storage_connection.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::storage {

struct Attachment {
  std::vector<std::uint8_t> data;
  std::string mime;
};

struct AttachmentListing {
  std::string ref;
  std::int64_t uploadedAt = 0; // not recorded on this device
};

// Attachments by reference (a transaction's `attachments` entry, such as "2026/receipt-1.pdf").
class AttachmentStore {
public:
  explicit AttachmentStore(StorageConnection& connection) : connection_(connection) {}

  void put(std::string_view ref, std::span<const std::uint8_t> data, std::string_view mime);
  std::optional<Attachment> get(std::string_view ref);
  void remove(std::string_view ref);
  // The references that start with `prefix` (all for an empty prefix), in byte order.
  std::vector<std::string> list(std::string_view prefix = {});
  std::vector<AttachmentListing> listWithMeta(std::string_view prefix = {});
  // Deletes every attachment; how many there were.
  std::size_t removeAll();

private:
  StorageConnection& connection_;
};

// Deletes the attachments of these references. A reference that breaks the attachment-reference
// rules is skipped, and every failure is ignored: callers run this after their change is stored.
void deleteAttachmentRefs(AttachmentStore& store, std::span<const std::string> refs);

// Deletes every attachment and returns how many went.
std::size_t purgeAllAttachments(AttachmentStore& store);

} // namespace quorrel::storage
