// Tag and attachment normalisation.
#include "client/core/validators/validators.h"
#include "tests/core/validators/validator_test_support.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

using namespace quorrel::testing;

// Normalises tags and attachment paths given as JSON text and returns the result as JSON text, so
// a case is a plain comparison of strings. The two helpers do the parsing and printing, and the
// tests cover clean-up, repeats, limits and unsuitable input, which is dropped without an error.
std::string tags(std::string_view valueJson) {
  json::Document result;
  return json::stringify(normalizeTags(parseJson(valueJson), result.GetAllocator()));
}

std::string attachments(std::string_view valueJson) {
  json::Document result;
  return json::stringify(normalizeAttachments(parseJson(valueJson), result.GetAllocator()));
}

// A number becomes a tag as text, while null, booleans, objects and arrays inside a list are
// skipped. Lower-casing covers accented letters, so "ÉTÉ" and "été" are one tag.
TEST(NormalizeTags, TrimsLowerCasesCutsAndDropsRepeats) {
  const struct {
    const char* value;
    const char* tags;
  } cases[] = {
      {R"("Food, food , TRAVEL")", R"(["food","travel"])"},
      {R"([" Food","FOOD","", "  ", 7, null, {"a":1}, ["x"], true])", R"(["food","7"])"},
      {R"("ÉTÉ,été")", R"(["été"])"},
      // Cut to 40 characters, then trimmed again: the blank at position 40 goes.
      {R"("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbb")",
       R"(["aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"])"},
      {"null", "[]"},
      {"12", "[]"},
      {"{}", "[]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tags(c.value), c.tags) << c.value;
}

TEST(NormalizeTags, KeepsTheFirstTwentyDistinctTags) {
  std::string list = R"("t0")";
  std::string expected = R"("t0")";
  // Each round adds a tag and its upper-case twin. The twins must not use up the limit: t0 to t19
  // are kept and t20, the twenty-first distinct tag, is not.
  for (int i = 1; i <= 20; ++i) {
    list += ",\"t" + std::to_string(i) + "\",\"T" + std::to_string(i) + "\"";
    if (i < 20) expected += ",\"t" + std::to_string(i) + "\"";
  }
  EXPECT_EQ(tags("[" + list + "]"), "[" + expected + "]");
}

// Whole segments "." and ".." are refused, but "..." is an ordinary name.
TEST(NormalizeAttachments, KeepsSafeRelativePathsOnly) {
  const struct {
    const char* path; // as JSON text
    bool kept;
  } cases[] = {
      {R"("receipts/2026/a_b-c.png")", true},
      {R"("...")", true},
      {R"("/etc/passwd")", false},
      {R"("a\\b.png")", false},
      {R"("a//b.png")", false},
      {R"("a/./b.png")", false},
      {R"("../a.png")", false},
      {R"("a/..")", false},
      {R"("a/")", false},
      {R"("a b.png")", false},
      {R"("é.png")", false},
      {R"("")", false},
      {R"("a?.png")", false},
  };
  for (const auto& c : cases) {
    const std::string list = std::string("[") + c.path + "]";
    EXPECT_EQ(attachments(list), c.kept ? list : "[]") << c.path;
  }
  // 256 characters is the limit, and a longer path is dropped, not cut as a tag is.
  const std::string longest(256, 'x');
  EXPECT_EQ(attachments("[\"" + longest + "\"]"), "[\"" + longest + "\"]");
  EXPECT_EQ(attachments("[\"" + longest + "x\"]"), "[]");
}

TEST(NormalizeAttachments, DropsRepeatsAndKeepsTheFirstTen) {
  // The repeat, the number and the null take no place in the ten, so "k", the eleventh distinct
  // path, is the one left out.
  EXPECT_EQ(attachments(R"(["a","b","a",3,null,"c","d","e","f","g","h","i","j","k"])"),
            R"(["a","b","c","d","e","f","g","h","i","j"])");
  // Unlike tags, a bare string is not accepted in place of a list.
  EXPECT_EQ(attachments(R"("a.png")"), "[]");
}

} // namespace
} // namespace quorrel
