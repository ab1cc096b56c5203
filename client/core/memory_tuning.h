// Heap settings for a process that holds and rewrites large household documents.
#pragma once

namespace quorrel {

// Keeps freed heap memory in the process for reuse instead of returning it to the system after
// every large document: parsing and writing a decade of history then costs no fresh page faults.
// Call once at start, before other threads run.
void keepFreedMemoryForReuse();

} // namespace quorrel
