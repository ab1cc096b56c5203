// Description keys and the learned category memory.
#include "client/core/json.h"
#include "client/core/rules/description_key.h"
#include "client/core/rules/learned_categories.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

// Follows a bank description from its raw text to a key, and from that key to a remembered
// category. The key strips what varies between visits to the same shop, and lookups and updates
// both rely on it to bring different descriptions together. The type, payment or income, is the
// other half of an entry's identity and comes from the sign of the amount. Updating and cleaning
// build new lists with the caller's allocator, so its document must outlive them.
TEST(DescriptionKey, KeepsTheMerchantWords) {
  struct Case {
    const char* description;
    const char* key;
  };
  // "TST* Joe's Pizza 4411" loses the prefix before the star, the lone "s" and the number, leaving
  // "joe pizza". A prefix of five letters is dropped, one of six is kept. If nothing would remain,
  // as with "POS DEBIT 12/03", the trimmed lower-case text itself is the key. Letters outside
  // ASCII act as breaks, so "Café" gives "caf".
  for (const Case& row : std::initializer_list<Case>{
           {"SQ *BLUE BOTTLE COFFEE #123", "blue bottle coffee"},
           {"POS DEBIT 12/03", "pos debit 12/03"},
           {"  POS DEBIT 12/03  ", "pos debit 12/03"},
           {"TST* Joe's Pizza 4411", "joe pizza"},
           {"AMZN Mktp US*2K4", "amzn mktp us"},
           {"ABCDE * SHOP 12", "shop"},
           {"ABCDEF*SHOP", "abcdef shop"},
           {"VISA PURCHASE Café Rouge", "caf rouge"},
           {"Checkcard 0412 NETFLIX.COM recurring", "netflix com"},
           {"", ""},
       })
    EXPECT_EQ(descriptionKey(row.description), row.key) << row.description;
}

TEST(LearnedCategories, LooksUpByKeyAndType) {
  // Two payment entries share one key. The lookup returns the first, `dining`, although the second
  // has the later date.
  const LearnedCategories learned(json::parse(R"([
    {"key":"blue bottle coffee","type":"payment","category":"dining","count":3,"updatedOn":"2026-01-01"},
    {"key":"blue bottle coffee","type":"payment","category":"groceries","count":1,"updatedOn":"2026-01-02"},
    {"key":"acme","type":"income","category":"salary","count":1,"updatedOn":"2026-01-01"}])"));
  EXPECT_EQ(learned.lookup("SQ *BLUE BOTTLE COFFEE #9", -4.5), "dining");
  EXPECT_EQ(learned.lookup("SQ *BLUE BOTTLE COFFEE #9", 4.5), "");
  // The key must match in full: "acme payroll" does not find the entry for "acme".
  EXPECT_EQ(learned.lookup("ACME PAYROLL", 100), "");
  // An amount of zero counts as income, so only negative amounts look up payments.
  EXPECT_EQ(learned.lookup("ACME", 0), "salary");
}

TEST(LearnedCategories, UpdateCountsUpAndPutsTheNewestFirst) {
  json::Document result;
  // Four rows leave no trace: the one flagged true, the custom `other-snacks`, `atm` and the row
  // without a category. The two Blue Bottle rows share a key and are counted together.
  const std::vector<ImportedRow> rows{
      {"SQ *BLUE BOTTLE", -4, "dining", false},    {"Blue Bottle", -6, "dining", false},
      {"ATM 123 MAIN ST", -60, "groceries", true}, {"Corner Shop", -9, "other-snacks", false},
      {"Cash point", -20, "atm", false},           {"Unsorted", -20, "", false},
      {"Acme Payroll", 1000, "salary", false},
  };
  const json::Value updated = updateLearnedCategories(json::parse(R"([
    {"key":"acme payroll","type":"income","category":"bonus","count":2,"updatedOn":"2026-02-01","note":"kept"},
    {"key":"tea","type":"payment","category":"dining","count":1,"updatedOn":"2026-02-03"},
    {"key":"","type":"payment","category":"x","count":1,"updatedOn":"2026-02-05"}])"),
                                                      rows, "2026-03-01", result.GetAllocator());
  // A new category replaces the old one but the count goes on, from 2 to 3, and the unknown member
  // `note` survives. The stored entry with an empty key is dropped, although its date is the
  // latest of the old ones.
  EXPECT_EQ(
      json::stringify(updated),
      R"([{"key":"acme payroll","type":"income","category":"salary","count":3,)"
      R"("updatedOn":"2026-03-01","note":"kept"},)"
      R"({"key":"blue bottle","type":"payment","category":"dining","count":2,"updatedOn":"2026-03-01"},)"
      R"({"key":"tea","type":"payment","category":"dining","count":1,"updatedOn":"2026-02-03"}])");
}

TEST(LearnedCategories, KeepsAtMost2000) {
  std::string list = "[";
  // Five entries more than the limit, all older than the row that is added below.
  for (int index = 0; index < 2005; ++index)
    list += std::string(index ? "," : "") + R"({"key":"k)" + std::to_string(index) +
            R"(","type":"payment","category":"c","count":1,"updatedOn":"2026-01-01"})";
  list += "]";
  json::Document result;
  const std::vector<ImportedRow> rows{{"Fresh", -1, "dining", false}};
  const json::Value updated =
      updateLearnedCategories(json::parse(list), rows, "2026-03-01", result.GetAllocator());
  // The fresh entry has the newest date and so comes first, which means the cut falls on older
  // ones. The size is asserted because the next check reads element 0.
  ASSERT_EQ(updated.Size(), 2000u);
  EXPECT_EQ(
      json::stringify(updated[0]),
      R"({"key":"fresh","type":"payment","category":"dining","count":1,"updatedOn":"2026-03-01"})");
  EXPECT_EQ(cleanLearnedCategories(json::parse(list), result.GetAllocator()).Size(), 2000u);
}

TEST(LearnedCategories, CleaningKeepsTheFirstOfEachTypeAndKey) {
  json::Document result;
  // Key and type together identify an entry, so "a" may appear once as payment and once as income.
  // The first payment entry stays even though the second is newer. A type other than these two, a
  // blank category or a value that is not an object removes the entry.
  EXPECT_EQ(json::stringify(cleanLearnedCategories(json::parse(R"([
    {"key":"a","type":"payment","category":"x","count":1,"updatedOn":"2026-01-01"},
    {"key":"a","type":"payment","category":"y","count":1,"updatedOn":"2026-01-02"},
    {"key":"a","type":"income","category":"z","count":1,"updatedOn":"2026-01-02"},
    {"key":"b","type":"transfer","category":"z"},
    {"key":"c","type":"payment","category":""},
    "junk"])"),
                                                   result.GetAllocator())),
            R"([{"key":"a","type":"payment","category":"x","count":1,"updatedOn":"2026-01-01"},)"
            R"({"key":"a","type":"income","category":"z","count":1,"updatedOn":"2026-01-02"}])");
}

} // namespace
} // namespace quorrel
