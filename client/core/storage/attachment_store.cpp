// Attachment rows: reference, type and bytes.
#include "client/core/storage/attachment_store.h"

#include "client/core/json_access.h"
#include "client/core/storage/key_range.h"
#include "client/core/validators/validators.h"

namespace quorrel::storage {
namespace {

// The document's own rules for a reference, applied to a list of one.
bool isValidReference(std::string_view ref) {
  // The reference counts as valid when the normalized list still holds one entry.
  json::Document scratch(rapidjson::kArrayType);
  scratch.PushBack(json::makeString(ref, scratch.GetAllocator()), scratch.GetAllocator());
  return normalizeAttachments(scratch, scratch.GetAllocator()).Size() == 1;
}

} // namespace

void AttachmentStore::put(std::string_view ref, std::span<const std::uint8_t> data,
                          std::string_view mime) {
  connection_.requireWritable();
  // Declared before the statement, so it is destroyed after it: the statement is given up while
  // the lock is still held. The other methods keep this order too.
  auto lock = connection_.lock();
  StatementUse use(connection_.sql().statement(
      "INSERT OR REPLACE INTO attachments (ref, mime, data) VALUES (?1, ?2, ?3)"));
  use->bind(1, ref).bind(2, mime).bindBlob(3, data).run();
}

std::optional<Attachment> AttachmentStore::get(std::string_view ref) {
  auto lock = connection_.lock();
  StatementUse use(
      connection_.sql().statement("SELECT mime, data FROM attachments WHERE ref = ?1"));
  use->bind(1, ref);
  if (!use->step()) return std::nullopt;
  // Result columns count from 0 (mime, then data), unlike the parameters, which count from 1. The
  // bytes are copied into the Attachment before the statement is given up, since SQLite's column
  // memory doesn't outlast the row.
  const std::span<const std::uint8_t> bytes = use->blob(1);
  return Attachment{{bytes.begin(), bytes.end()}, std::string(use->text(0))};
}

void AttachmentStore::remove(std::string_view ref) {
  connection_.requireWritable();
  auto lock = connection_.lock();
  StatementUse use(connection_.sql().statement("DELETE FROM attachments WHERE ref = ?1"));
  // A reference without a row matches nothing, and the delete still completes normally.
  use->bind(1, ref).run();
}

std::vector<std::string> AttachmentStore::list(std::string_view prefix) {
  auto lock = connection_.lock();
  return keysWithPrefix(connection_.sql(), "attachments", "ref", prefix);
}

std::vector<AttachmentListing> AttachmentStore::listWithMeta(std::string_view prefix) {
  std::vector<AttachmentListing> listings;
  // list takes and releases the lock itself, so none is taken here. Its vector lives for the whole
  // loop, which lets each reference be moved out.
  for (std::string& ref : list(prefix))
    listings.push_back({std::move(ref), 0});
  return listings;
}

std::size_t AttachmentStore::removeAll() {
  connection_.requireWritable();
  auto lock = connection_.lock();
  StatementUse use(connection_.sql().statement("DELETE FROM attachments"));
  use->run();
  // Read under the same lock as the delete, because SQLite's change count belongs to the latest
  // statement on the connection.
  return static_cast<std::size_t>(connection_.sql().changes());
}

void deleteAttachmentRefs(AttachmentStore& store, std::span<const std::string> refs) {
  for (const std::string& ref : refs) {
    // The try sits inside the loop so that one failing reference doesn't keep the later ones from
    // being deleted.
    try {
      if (isValidReference(ref)) store.remove(ref);
    } catch (...) {
      // The change that dropped the reference is already stored; a leftover file is harmless.
    }
  }
}

// Unlike deleteAttachmentRefs, this lets a failure reach the caller.
std::size_t purgeAllAttachments(AttachmentStore& store) {
  return store.removeAll();
}

} // namespace quorrel::storage
