// `quorrel_generate_household`: writes the benchmark household as text for whole-process
// measurements: the document, the same document without its transactions, or a `createBatch`
// payload of some of its transactions.
#include "bench/household_generator.h"
#include "client/core/json.h"
#include "client/core/json_access.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace quorrel;

// Generates a household of N transactions and prints one of three forms of it to standard output,
// chosen by the first argument. The generator seeds itself from N, so the forms belong together,
// with the same account ids, only when they are run with the same N. Wrong arguments print the
// usage to standard error and return 2.
int usage() {
  std::fputs("usage: quorrel_generate_household document N\n"
             "       quorrel_generate_household skeleton N\n"
             "       quorrel_generate_household drafts N FIRST COUNT\n",
             stderr);
  return 2;
}

void write(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string_view what = argv[1];
  // Text that isn't a number gives 0, and so a household without transactions.
  const std::size_t count = std::strtoull(argv[2], nullptr, 10);
  const std::string text = bench::generateHouseholdText(count);
  if (what == "document") {
    write(text);
    return 0;
  }
  json::Document document = json::parse(text);
  json::Value& transactions = document["transactions"];
  if (what == "skeleton") {
    // Empties the array but keeps the member, so the document's shape stays the same.
    transactions.Clear();
    write(json::stringify(document));
    return 0;
  }
  if (what != "drafts" || argc < 5) return usage();
  const std::size_t first = std::strtoull(argv[3], nullptr, 10);
  const std::size_t take = std::strtoull(argv[4], nullptr, 10);
  json::Document payload(rapidjson::kObjectType);
  json::setMember(payload, "op", "createBatch", payload.GetAllocator());
  json::Value drafts(rapidjson::kArrayType);
  // Stops at the end of the array: with N = 10, FIRST = 8 and COUNT = 5, only entries 8 and 9 are
  // taken.
  for (std::size_t at = first; at < first + take && at < transactions.Size(); ++at) {
    json::Value& entry = transactions[static_cast<json::SizeType>(at)];
    for (const char* stamp : {"id", "createdAt", "updatedAt"})
      entry.RemoveMember(stamp);
    // Deep-copied because the entry's memory belongs to the other document's allocator.
    drafts.PushBack(json::Value(entry, payload.GetAllocator()), payload.GetAllocator());
  }
  payload.AddMember("drafts", drafts, payload.GetAllocator());
  write(json::stringify(payload));
  return 0;
}
