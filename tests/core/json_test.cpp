// The JSON layer reads and writes text as a JavaScript engine does.
#include "client/core/json.h"
#include "client/core/json_access.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

namespace quorrel::json {
namespace {

// Compares parsing, printing and member access with what JavaScript gives for the same text. Many
// checks parse a short text and print it again, so they exercise reader and writer together;
// others look at error positions, the sign of zero or the member helpers. One test sends the same
// input through Node and is skipped where Node is not installed.
TEST(JsonNumber, PrintsAsJavaScriptDoes) {
  // The cases mark where JavaScript changes to an exponent: 1e20 and 0.000001 are printed in full,
  // 1e21 and 1e-7 are not. Negative zero loses its sign, and NaN and infinity have a text here
  // although stringify writes null for them.
  const struct {
    double number;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {1e21, "1e+21"},
      {123e-20, "1.23e-18"},
      {1.5e-7, "1.5e-7"},
      {0.000001, "0.000001"},
      {1e-7, "1e-7"},
      {123456789012345680000.0, "123456789012345680000"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {-0.0000033, "-0.0000033"},
      {100, "100"},
      {-0.0, "0"},
      {1234.5, "1234.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {9007199254740992.0, "9007199254740992"},
      {9007199254740994.0, "9007199254740994"},
      {1e20, "100000000000000000000"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(numberToString(c.number), c.text) << c.text;
}

TEST(JsonWrite, EscapesAsJsonStringifyDoes) {
  // The raw literal leaves the escapes for the parser to read. A surrogate without its partner is
  // written back as an escape, while the complete pair becomes the character itself, and 7f and
  // 2028 are written unescaped.
  Document document =
      parse(R"("a\u0000\u001f\b\f\n\r\t\"\\\u007f\u2028\ud800x\udc00\ud83d\ude00é")");
  EXPECT_EQ(stringify(document),
            "\"a\\u0000\\u001f\\b\\f\\n\\r\\t\\\"\\\\\x7f\xe2\x80\xa8\\ud800x\\udc00😀é\"");
}

TEST(JsonWrite, NonFiniteNumbersBecomeNull) {
  // The array is built by hand because JSON text has no spelling for NaN.
  Document document(rapidjson::kArrayType);
  document.PushBack(Value(std::numeric_limits<double>::infinity()), document.GetAllocator());
  document.PushBack(Value(std::nan("")), document.GetAllocator());
  EXPECT_EQ(stringify(document), "[null,null]");
}

TEST(JsonWrite, IndentsByTwoSpaces) {
  // The empty array and object must stay on one line even when the rest is indented.
  Document document = parse(R"({"a":[],"b":{},"c":[1,{"d":null}]})");
  EXPECT_EQ(
      stringify(document, Indent::TwoSpaces),
      "{\n  \"a\": [],\n  \"b\": {},\n  \"c\": [\n    1,\n    {\n      \"d\": null\n    }\n  ]\n}");
}

TEST(JsonParse, RoundTripsMemberOrderAndUnknownMembers) {
  // The number -2.5e-3 returns as -0.0025: its value is kept, not its spelling.
  const char* text = R"({"z":1,"a":{"unknown":[true,false,null,"x"],"b":-2.5e-3},"m":"é"})";
  EXPECT_EQ(stringify(parse(text)),
            R"({"z":1,"a":{"unknown":[true,false,null,"x"],"b":-0.0025},"m":"é"})");
}

TEST(JsonParse, NumbersAreDoublesAsInJavaScript) {
  // The 20-digit number is rounded to the nearest double and printed with the fewest digits that
  // identify it, then zeros. 1E400 overflows to infinity and so prints as null, and -1e-400
  // underflows to negative zero and prints as 0.
  EXPECT_EQ(stringify(parse("[12345678901234567890, 1E400, -1e-400, 0.1, 2]")),
            "[12345678901234567000,null,0,0.1,2]");
  // Printing hides the sign of a zero, so it is read from the parsed value.
  Document document = parse("[-1e-400]");
  EXPECT_TRUE(std::signbit(document[0].GetDouble()));
}

TEST(JsonParse, RepeatedKeyKeepsFirstPlaceAndLastValue) {
  // The second a changes the value to 3 but stays ahead of b, and the repeated x inside b follows
  // the same rule.
  EXPECT_EQ(stringify(parse(R"({"a":1,"b":{"x":1,"x":2},"a":3})")), R"({"a":3,"b":{"x":2}})");
}

TEST(JsonWrite, ArrayIndexKeysComeFirstAsInJavaScript) {
  // Array indexes are printed first in numeric order, so 2 comes before 10. The key 02 has a
  // leading zero, 4294967295 is one more than the largest index, 2^32 - 2, and -1 is negative, so
  // these three stay among the ordinary keys in written order.
  EXPECT_EQ(stringify(parse(R"({"b":1,"10":2,"a":3,"2":4,"02":5,"4294967295":6,"-1":7})")),
            R"({"2":4,"10":2,"b":1,"a":3,"02":5,"4294967295":6,"-1":7})");
}

TEST(JsonParse, InvalidUtf8InStringsBecomesReplacementCharacter) {
  // The literal is split after ff because a hex escape takes in every hex digit that follows, and
  // b is one.
  EXPECT_EQ(stringify(parse("\"a\xff"
                            "b\"")),
            "\"a\xEF\xBF\xBD"
            "b\"");
}

TEST(JsonParse, ASpecialCharacterIsFoundWhereverItStandsInALongString) {
  // The reader scans plain text eight bytes at a time: what ends a plain run must be seen at
  // every offset within those eight.
  struct Special {
    std::string written, read;
  };
  const Special specials[] = {
      {"\\\"", "\""}, {"\\n", "\n"}, {"\u00e9", "\u00e9"}, {"\\u0041", "A"}};
  for (const Special& special : specials) {
    // Twenty prefix lengths reach each of the eight offsets at least twice.
    for (std::size_t before = 0; before < 20; ++before) {
      // The suffix is longer than one step of eight, so plain scanning has to resume after the
      // special character.
      const std::string prefix(before, 'a'), suffix(11, 'z');
      const Document parsed = parse("\"" + prefix + special.written + suffix + "\"");
      EXPECT_EQ(asStringView(parsed), prefix + special.read + suffix) << before;
    }
  }
  // A raw control character also ends a plain run, but it must be refused at every offset instead
  // of being read.
  for (std::size_t before = 0; before < 20; ++before)
    EXPECT_THROW(parse("\"" + std::string(before, 'a') + "\x01" + "zzzzzzzzz\""), ParseError)
        << before;
}

TEST(JsonParse, RefusesWhatJsonParseRefuses) {
  // Several of these would pass a C++ number reader, such as 01, 1., .5 and +1. Others hold a raw
  // tab inside a string, or text left over after a complete value.
  const char* cases[] = {"",      "{",         "[1,]",      "{\"a\":1,}", "01",       "1.",
                         ".5",    "+1",        "NaN",       "'a'",        "\"a\tb\"", "[1] 2",
                         "{a:1}", "\"\\x41\"", "\"\\u12\"", "tru",        "nul",      "-"};
  for (const char* text : cases)
    EXPECT_THROW(parse(text), ParseError) << text;
}

TEST(JsonParse, ErrorNamesThePosition) {
  try {
    parse("{\"a\": }");
    FAIL();
  } catch (const ParseError& error) {
    // Offsets count from 0: the brace is 0, the quoted key 1 to 3, the colon 4 and the space 5, so
    // the unexpected brace is at 6.
    EXPECT_EQ(error.offset(), 6u);
    EXPECT_STREQ(error.what(), "Unexpected token } in JSON at position 6");
  }
  // Very deep nesting must end in a ParseError like other bad text.
  EXPECT_THROW(parse(std::string(5000, '[')), ParseError);
}

// Compares with the JavaScript engine on this machine, when there is one.
TEST(JsonAgainstNode, SameTextForNumbersAndStrings) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
  // The object mixes kinds of keys: 3 and 7 have to move to the front, while 01 stays behind n.
  const std::string input =
      R"([0.1,1e21,1e-7,123.456,-5e-324,1.7976931348623157e308,0.000001234,98765432109876543210,)"
      R"(33.335,66.665,1e300,4.35,0.07,1234567.891,"\u0001\u001f\u2028\ud800\udfff\ud83d\ude00",)"
      R"({"k":"v","n":[-0,1.0,2.50],"7":1,"01":2,"3":3}])";
  const std::string inputPath = ::testing::TempDir() + "json_node_input.json";
  const std::string outputPath = ::testing::TempDir() + "json_node_output.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before node reads it.
  std::ofstream(inputPath) << input;
  // With -e there is no script path among the arguments, so the input path is argv[1] and the
  // output path argv[2].
  const std::string command =
      "node -e 'const fs=require(\"fs\");fs.writeFileSync(process.argv[2],"
      "JSON.stringify(JSON.parse(fs.readFileSync(process.argv[1],\"utf8\"))))' " +
      inputPath + " " + outputPath;
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream output(outputPath);
  std::string expected{std::istreambuf_iterator<char>(output), std::istreambuf_iterator<char>()};
  EXPECT_EQ(stringify(parse(input)), expected);
}

TEST(JsonAccess, ToleratesMissingAndWrongTypes) {
  Document document = parse(R"({"s":"x","n":2,"t":true,"a":[1,null,"b"],"o":{}})");
  EXPECT_EQ(stringMember(document, "s"), "x");
  // A member of the wrong type reads like a missing one: empty text from stringMember, nullopt
  // from numberMember and a null pointer from arrayMember.
  EXPECT_EQ(stringMember(document, "n"), "");
  EXPECT_EQ(numberMember(document, "s"), std::nullopt);
  EXPECT_EQ(numberMember(document, "n"), 2);
  EXPECT_TRUE(isTrue(document, "t"));
  EXPECT_FALSE(isTrue(document, "s"));
  EXPECT_EQ(arrayMember(document, "o"), nullptr);
  // A null inside an array adds nothing between its commas, as when JavaScript joins one.
  EXPECT_EQ(jsString(*member(document, "a")), "1,,b");
  EXPECT_EQ(jsString(*member(document, "o")), "[object Object]");
  EXPECT_EQ(member(document["s"], "x"), nullptr);
}

TEST(JsonAccess, SetAndRemoveKeepOrder) {
  Document document = parse(R"({"a":1,"b":2,"c":3})");
  // Setting b again changes even its type but keeps its place; d is new and goes to the end.
  setMember(document, "b", "two", document.GetAllocator());
  setMember(document, "d", 4.0, document.GetAllocator());
  EXPECT_TRUE(removeMember(document, "a"));
  EXPECT_FALSE(removeMember(document, "a"));
  EXPECT_EQ(stringify(document), R"({"b":"two","c":3,"d":4})");
}

} // namespace
} // namespace quorrel::json
