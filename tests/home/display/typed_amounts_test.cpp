// Typed amounts in the household's number format: the decimal mark of the locale, thousands
// marks only between groups of three, blanks ignored.
#include "client/home/display/typed_amounts.h"

#include <gtest/gtest.h>

namespace quorrel::display {
namespace {

// Checks how typed text becomes a number and how an amount becomes the starting text of a field.
// readTypedNumber returns a kind with its value, so an empty field and an unreadable one can be
// told apart. The last test sends typedAmountText through readTypedNumber in the same locale,
// which must give the amount back.
struct Case {
  std::string_view locale;
  std::string_view text;
  TypedNumberKind kind;
  double value;
};

TEST(TypedAmounts, AreReadInTheLocalesNumberFormat) {
  using enum TypedNumberKind;
  // A mark that is not the locale's decimal mark is read by what follows it. Under de-DE "1.234"
  // has a group of three and means 1234, while "12.5" does not and means 12.5. Two decimal marks,
  // as in "1,234,5" under de-DE, or groups of the wrong length, as in "1.23,4", make the text
  // unreadable. Exponents and "Infinity" are refused, though common number parsers accept them.
  const Case cases[] = {
      {"en-US", "12.50", Number, 12.5},
      {"en-US", "1,234.50", Number, 1234.5},
      {"en-US", "1,234,567", Number, 1234567},
      {"en-US", "1000000000001", Number, 1000000000001},
      {"en-US", "0,92", Number, 0.92}, // a lone comma that groups nothing is the decimal mark
      {"en-US", " 42 ", Number, 42},
      {"en-US", "-3.5", Number, -3.5},
      {"en-US", "12.", Number, 12},
      {"en-US", ".5", Number, 0.5},
      {"de-DE", "12,50", Number, 12.5},
      {"de-DE", "1.234,50", Number, 1234.5},
      {"de-DE", "1.234", Number, 1234},
      {"de-DE", "12.5", Number, 12.5},
      {"de-DE", "0,92", Number, 0.92},
      {"fr-FR", "1\u202F234,50", Number, 1234.5},
      {"fr-FR", "1 234,5", Number, 1234.5},
      {"es-ES", "1.234,50", Number, 1234.5},
      {"pt-BR", "1.234,50", Number, 1234.5},
      {"sq-AL", "1\u00A0234,50", Number, 1234.5},
      {"en-US", "", Empty, 0},
      {"de-DE", "   ", Empty, 0},
      {"en-US", "abc", Unreadable, 0},
      {"en-US", "1,2,3", Unreadable, 0},
      {"de-DE", "1,234,5", Unreadable, 0},
      {"de-DE", "1.23,4", Unreadable, 0},
      {"en-US", "12.3.4", Unreadable, 0},
      {"en-US", "1e5", Unreadable, 0},
      {"en-US", ".", Unreadable, 0},
      {"en-US", "Infinity", Unreadable, 0},
  };
  for (const Case& item : cases) {
    const TypedNumber read = readTypedNumber(item.text, item.locale);
    EXPECT_EQ(read.kind, item.kind) << item.locale << " " << item.text;
    // The value has a meaning for Number alone; for the other kinds the 0 in the table is not
    // compared.
    if (item.kind == Number) {
      EXPECT_DOUBLE_EQ(read.value, item.value) << item.locale << " " << item.text;
    }
  }
}

TEST(TypedAmounts, TheDecimalMarkComesFromTheLocale) {
  for (std::string_view tag : {"de-DE", "fr-FR", "es-ES", "pt-BR", "sq-AL"})
    EXPECT_EQ(decimalMarkOf(tag), ',') << tag;
  // An empty or malformed tag gets the point, the same as en-US.
  for (std::string_view tag : {"en-US", "en-GB", "ja-JP", "", "not a tag"})
    EXPECT_EQ(decimalMarkOf(tag), '.') << tag;
}

TEST(TypedAmounts, AFieldsStartingTextReadsBackAsTheSameAmount) {
  // The text has the locale's decimal mark but no thousands marks.
  EXPECT_EQ(typedAmountText(1234.5, "EUR", "de-DE"), "1234,50");
  EXPECT_EQ(typedAmountText(1234.5, "USD", "en-US"), "1234.50");
  // Three decimals with a decimal comma must not read back as thousands.
  EXPECT_EQ(typedAmountText(1.5, "KWD", "de-DE"), "1,500");
  // Text and reader must use the same locale: "1,500" is 1.5 under de-DE, but under en-US the
  // comma would group three digits and give 1500.
  EXPECT_DOUBLE_EQ(readTypedNumber(typedAmountText(1.5, "KWD", "de-DE"), "de-DE").value, 1.5);
  EXPECT_DOUBLE_EQ(readTypedNumber(typedAmountText(1.5, "KWD", "en-US"), "en-US").value, 1.5);
}

} // namespace
} // namespace quorrel::display
