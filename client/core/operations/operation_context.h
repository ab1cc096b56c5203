// What one operation works with inside its turn of the write queue: the working document, the
// payload, the person, and where it records what it changed and what it returns.
#pragma once

#include "client/core/json.h"
#include "client/core/storage/touched_records.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::operations {

struct OperationContext {
  // The working document, edited in place; a change that throws stores nothing.
  json::Document& document;
  // Every record added, changed or removed, and every other top-level member changed, is marked.
  storage::TouchedRecords& touched;
  // The operation's payload: `op`, `id`, and the draft or arguments.
  const json::Value& payload;
  // The current person's user key ("local" on a device without an account).
  std::string userKey;
  // The result members (an object in its own document, never referring into `document`).
  json::Document& result;
  // Attachment references the operation dropped; their bytes are deleted after the write.
  std::vector<std::string> droppedAttachments;
  // Set by an operation that replaces the whole document (restore): no removed-import markers.
  bool replacesDocument = false;

  json::Allocator& allocator() { return document.GetAllocator(); }
  json::Allocator& resultAllocator() { return result.GetAllocator(); }
};

} // namespace quorrel::operations
