// Ids: random UUIDs and the ids derived from import keys.
#include "client/core/ids.h"
#include "client/core/random.h"

#include <gtest/gtest.h>
#include <regex>

namespace quorrel {
namespace {

// Checks that an import key gives its one expected id, that new ids have the shape of version 4
// UUIDs, and that the id source and the random source can be replaced to make results repeatable.
TEST(Ids, ImportKeyIdsMatchOtherEditions) {
  const struct {
    const char* key;
    const char* id;
  } cases[] = {
      {"", "027ae52e-cfc7-8621-9593-990d4b41437c"},
      {"plaid:txn:abc123", "ba4ef9f0-b52c-8a0e-b615-287c43e129d6"},
      {"transfer:plaid:txn:x", "ec770f8c-4a95-8eaa-91e0-4a61839d5c6f"},
      {"plaid:é😀", "0570678e-9842-8afa-b59a-b388e4b81a3a"}, // hashed over UTF-16 code units
  };
  for (const auto& c : cases)
    EXPECT_EQ(idFromImportKey(c.key), c.id) << c.key;
}

TEST(Ids, RandomIdsAreVersionFourUuids) {
  // The fixed 4 is the version digit; 8, 9, a or b is what a digit with the variant bits 10 on top
  // can be.
  const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const std::string first = newId();
  EXPECT_TRUE(std::regex_match(first, shape)) << first;
  EXPECT_NE(first, newId());
}

TEST(Ids, SourcesCanBeReplaced) {
  SequentialIdSource sequential;
  setIdSource(&sequential);
  EXPECT_EQ(newId(), "00000000-0000-4000-8000-000000000001");
  EXPECT_EQ(newId(), "00000000-0000-4000-8000-000000000002");
  // The sequential source is a local, so it is taken out again before it goes out of scope.
  setIdSource(nullptr);

  SeededRandom a(7), b(7);
  EXPECT_EQ(uuidV4(a), uuidV4(b));
}

} // namespace
} // namespace quorrel
