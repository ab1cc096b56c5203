// glibc heap tuning for large documents.
#include "client/core/memory_tuning.h"

#include <malloc.h>

namespace quorrel {

void keepFreedMemoryForReuse() {
  // Large blocks come from the heap rather than fresh mappings, and the heap is not trimmed
  // below 1 GiB of free space.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

} // namespace quorrel
