// Attachment bytes, their listing, and the deletions that follow a change.
#include "client/core/storage/attachment_store.h"
#include "storage_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::storage {
namespace {

class AttachmentStoreTest : public testing::StorageTest {};

std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int value : values)
    out.push_back(static_cast<std::uint8_t>(value));
  return out;
}

TEST_F(AttachmentStoreTest, KeepsBytesAndTypeByReference) {
  DeviceStorage storage(dataDirectory());
  AttachmentStore& attachments = storage.attachments();
  const std::vector<std::uint8_t> pdf = bytes({0x25, 0x50, 0x00, 0xff, 0x00});
  attachments.put("2026/receipt-1.pdf", pdf, "application/pdf");
  attachments.put("2026/empty.txt", {}, "text/plain");
  const std::optional<Attachment> found = attachments.get("2026/receipt-1.pdf");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->data, pdf);
  EXPECT_EQ(found->mime, "application/pdf");
  ASSERT_TRUE(attachments.get("2026/empty.txt"));
  EXPECT_TRUE(attachments.get("2026/empty.txt")->data.empty());
  EXPECT_FALSE(attachments.get("2026/missing.pdf"));

  attachments.put("2025/old.png", bytes({1}), "image/png");
  EXPECT_EQ(attachments.list("2026/"),
            (std::vector<std::string>{"2026/empty.txt", "2026/receipt-1.pdf"}));
  const std::vector<AttachmentListing> listed = attachments.listWithMeta("2025");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].ref, "2025/old.png");
  EXPECT_EQ(listed[0].uploadedAt, 0);
  attachments.remove("2025/old.png");
  EXPECT_EQ(attachments.list().size(), 2u);
}

TEST_F(AttachmentStoreTest, DeletingReferencesSkipsThoseThatBreakTheReferenceRules) {
  DeviceStorage storage(dataDirectory());
  AttachmentStore& attachments = storage.attachments();
  // Stored by other means under references no record may hold.
  for (const char* ref : {"a/b.pdf", "c.pdf", "x/../c.pdf", "/c.pdf", "a//b.pdf", "d e.pdf"})
    attachments.put(ref, bytes({1}), "application/pdf");
  const std::vector<std::string> refs = {"a/b.pdf",  "x/../c.pdf", "/c.pdf",
                                         "a//b.pdf", "d e.pdf",    "never-stored.pdf"};
  deleteAttachmentRefs(attachments, refs);
  EXPECT_EQ(attachments.list(),
            (std::vector<std::string>{"/c.pdf", "a//b.pdf", "c.pdf", "d e.pdf", "x/../c.pdf"}));
  EXPECT_EQ(purgeAllAttachments(attachments), 5u);
  EXPECT_TRUE(attachments.list().empty());
}

} // namespace
} // namespace quorrel::storage
