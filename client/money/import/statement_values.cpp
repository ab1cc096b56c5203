// Reading statement dates and amounts exactly.
#include "client/money/import/statement_values.h"

#include "client/core/dates.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace quorrel::statement {
namespace {

// Converts the text of statement cells into ISO dates and numbers, and works out from samples
// which date order and decimal mark a file uses. The parsers take that order or mark as given and
// return nullopt for text that does not fit it, rather than trying another reading. The detectors
// only vote over samples and always give an answer, falling back to a default when the evidence is
// missing or balanced. Blanks are matched as UTF-8 byte sequences, so the input must already be
// decoded to UTF-8. No state is kept between calls.
bool isDigit(char character) {
  return character >= '0' && character <= '9';
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// Blanks a bank may put around or inside a number: space, tab, no-break space, narrow no-break
// space, thin space.
std::size_t blankLength(std::string_view text) {
  if (text.empty()) return 0;
  if (text[0] == ' ' || text[0] == '\t') return 1;
  if (text.starts_with("\xC2\xA0")) return 2;
  if (text.starts_with("\xE2\x80\xAF") || text.starts_with("\xE2\x80\x89")) return 3;
  return 0;
}

std::string_view trimBlanks(std::string_view text) {
  while (std::size_t length = blankLength(text))
    text.remove_prefix(length);
  // Each round removes one blank from the end and starts over, since blanks of different byte
  // lengths can be mixed. A round that removes nothing ends the loop.
  while (!text.empty()) {
    bool trimmed = false;
    for (std::string_view blank : {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"})
      if (text.ends_with(blank)) {
        text.remove_suffix(blank.size());
        trimmed = true;
        break;
      }
    if (!trimmed) break;
  }
  return text;
}

// Splits on date separators and drops empty parts, so "15. 01. 2024" gives three parts. A colon is
// not a separator, which keeps a time such as 10:30 in one piece. The views point into the
// caller's text.
std::vector<std::string_view> dateParts(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  auto separator = [](char character) {
    return character == '/' || character == '.' || character == '-' || character == ' ' ||
           character == '\t' || character == '\r' || character == '\n';
  };
  // The index runs one past the end so that the last part, which has no separator after it, is
  // also stored.
  for (std::size_t index = 0; index <= text.size(); ++index) {
    if (index == text.size() || separator(text[index])) {
      if (index > start) parts.push_back(text.substr(start, index - start));
      start = index + 1;
    }
  }
  return parts;
}

// Checks neither for digits nor for overflow; callers pass only digit strings of at most four
// characters.
int numberOf(std::string_view digits) {
  int value = 0;
  for (char digit : digits)
    value = value * 10 + (digit - '0');
  return value;
}

constexpr std::array<std::string_view, 14> kCurrencySymbols{"$",
                                                            "\xE2\x82\xAC",
                                                            "\xC2\xA3",
                                                            "\xC2\xA5",
                                                            "\xE2\x82\xB9",
                                                            "\xE2\x82\xA9",
                                                            "\xE2\x82\xBD",
                                                            "\xE2\x82\xBA",
                                                            "\xE2\x82\xAA",
                                                            "\xE0\xB8\xBF",
                                                            "\xE2\x82\xAB",
                                                            "\xE2\x82\xB1",
                                                            "\xE2\x82\xA6",
                                                            "\xE2\x82\xB4"};
constexpr std::string_view kUnicodeMinus = "\xE2\x88\x92";

bool isUpperLetter(char character) {
  return character >= 'A' && character <= 'Z';
}

// Removes one currency symbol or three-letter code from the front (or the back); true when done.
bool stripCurrency(std::string_view& text, bool front) {
  for (std::string_view symbol : kCurrencySymbols) {
    if (front && text.starts_with(symbol)) {
      text.remove_prefix(symbol.size());
      return true;
    }
    if (!front && text.ends_with(symbol)) {
      text.remove_suffix(symbol.size());
      return true;
    }
  }
  // More than three characters are required, so a bare code such as "EUR" is not reduced to an
  // empty amount.
  if (text.size() > 3) {
    const std::string_view code = front ? text.substr(0, 3) : text.substr(text.size() - 3);
    if (std::all_of(code.begin(), code.end(), isUpperLetter)) {
      if (front)
        text.remove_prefix(3);
      else
        text.remove_suffix(3);
      return true;
    }
  }
  return false;
}

// Removes one sign from the front (or the back); 0 when there is none, else -1 or +1.
int stripSign(std::string_view& text, bool front) {
  auto take = [&](std::string_view sign) {
    if (front && text.starts_with(sign)) {
      text.remove_prefix(sign.size());
      return true;
    }
    if (!front && text.ends_with(sign)) {
      text.remove_suffix(sign.size());
      return true;
    }
    return false;
  };
  if (take("-") || take(kUnicodeMinus)) return -1;
  // A plus counts only in front. In "12+" it stays in the text and the amount is refused later.
  if (front && take("+")) return 1;
  return 0;
}

// Sets length to the bytes the separator takes, or to 0 when there is none. The apostrophe covers
// amounts written as 1'234.
bool isGroupingBlank(std::string_view text, std::size_t& length) {
  length = blankLength(text);
  if (length) return true;
  if (!text.empty() && text[0] == '\'') {
    length = 1;
    return true;
  }
  return false;
}

// The digits of a whole part written with grouping: "1.234.567" or "1 234"; one kind of
// separator, a first group of one to three digits and then groups of three.
std::optional<std::string> wholeDigits(std::string_view text, char otherMark) {
  std::string digits;
  std::string separator;
  std::size_t groupLength = 0;
  std::size_t groups = 0;
  std::size_t index = 0;
  while (index < text.size()) {
    if (isDigit(text[index])) {
      digits += text[index];
      ++groupLength;
      ++index;
      continue;
    }
    std::size_t length = 0;
    std::string_view found;
    if (text[index] == otherMark) {
      found = text.substr(index, 1);
      length = 1;
    } else if (isGroupingBlank(text.substr(index), length)) {
      found = text.substr(index, length);
    } else {
      return std::nullopt;
    }
    // The first separator found fixes the kind for the whole number, so "1.234 567" is refused.
    if (separator.empty()) separator = found;
    if (found != separator) return std::nullopt;
    // A separator closes the group before it. "1234,567" fails because its first group has four
    // digits, and "1,23,456" because its second has two.
    if (groupLength == 0 || (groups == 0 ? groupLength > 3 : groupLength != 3)) return std::nullopt;
    ++groups;
    groupLength = 0;
    index += length;
  }
  // The last group has no separator after it to trigger the check, so it is tested here: "12,34"
  // is refused. Digits without any separator may have any length.
  if (groups > 0 && groupLength != 3) return std::nullopt;
  return digits;
}

// Tallies for detectDateFormat. Each usable sample adds one to either dots or others, so their sum
// is the number of samples counted; the other three record evidence about the first two parts.
struct Votes {
  int day = 0;
  int month = 0;
  int year = 0;
  int dots = 0;
  int others = 0;
};

} // namespace

std::string_view dateFormatName(DateFormat format) {
  switch (format) {
  case DateFormat::DayMonthYear:
    return "DD/MM/YYYY";
  case DateFormat::YearMonthDay:
    return "YYYY-MM-DD";
  case DateFormat::MonthDayYear:
    break;
  }
  return "MM/DD/YYYY";
}

// Any unknown name, the empty one included, gives month first, the same default dateFormatName
// ends with.
DateFormat dateFormatFrom(std::string_view name) {
  if (name == "DD/MM/YYYY") return DateFormat::DayMonthYear;
  if (name == "YYYY-MM-DD") return DateFormat::YearMonthDay;
  return DateFormat::MonthDayYear;
}

std::string_view decimalMarkName(DecimalMark mark) {
  return mark == DecimalMark::Comma ? "," : ".";
}

DecimalMark decimalMarkFrom(std::string_view name) {
  return name == "," ? DecimalMark::Comma : DecimalMark::Dot;
}

std::optional<std::string> parseStatementDate(std::string_view text, DateFormat format) {
  std::vector<std::string_view> parts = dateParts(trimBlanks(text));
  // Parts after the third are ignored, so a time after a space does no harm: "15/01/2024 10:30"
  // still reads as a date.
  if (parts.size() < 3) return std::nullopt;
  // "2024-01-15T10:30:00": the day stops at the time.
  if (const std::size_t time = parts[2].find('T');
      time != std::string_view::npos && time > 0 && allDigits(parts[2].substr(0, time)))
    parts[2] = parts[2].substr(0, time);
  // Starts from month, day, year; the branches below reassign the parts for the other two orders.
  std::string_view year = parts[2];
  std::string_view month = parts[0];
  std::string_view day = parts[1];
  if (format == DateFormat::YearMonthDay) {
    year = parts[0];
    month = parts[1];
    day = parts[2];
  } else if (format == DateFormat::DayMonthYear) {
    day = parts[0];
    month = parts[1];
  }
  if (!allDigits(year) || !allDigits(month) || !allDigits(day)) return std::nullopt;
  if (month.size() > 2 || day.size() > 2) return std::nullopt;
  if (year.size() != 4 && year.size() != 2) return std::nullopt;
  CivilDate date;
  // Two-digit years all fall in the 2000s: "24" becomes 2024 and "99" becomes 2099.
  date.year = numberOf(year) + (year.size() == 2 ? 2000 : 0);
  date.month = numberOf(month);
  date.day = numberOf(day);
  // The month is checked before daysInMonth is called with it. A day that does not exist, such as
  // 30 February, is refused and not moved into March.
  if (date.year == 0 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > daysInMonth(date.year, date.month))
    return std::nullopt;
  return formatDate(date);
}

// Peels off parentheses, signs and currency, then checks the digits left over. With a dot as the
// mark, "(1,234.50)" loses its parentheses, its whole part becomes "1234", and "1234.50" is read
// and negated to -1234.5.
std::optional<double> parseStatementAmount(std::string_view text, DecimalMark mark) {
  std::string_view rest = trimBlanks(text);
  if (rest.empty()) return std::nullopt;
  int sign = 0;
  bool parenthesised = false;
  if (rest.front() == '(' && rest.back() == ')') {
    parenthesised = true;
    rest = trimBlanks(rest.substr(1, rest.size() - 2));
  }
  // Signs and currency on either side, in any order, each at most once.
  bool currency = false;
  for (bool front : {true, false}) {
    // Two passes per side allow a sign and a currency in either order: "-$5" and "$-5" both leave
    // "5". A second sign on either side refuses the text, while a second currency stays in it and
    // fails the digit checks.
    for (int pass = 0; pass < 2; ++pass) {
      rest = trimBlanks(rest);
      if (const int found = stripSign(rest, front)) {
        if (sign != 0) return std::nullopt;
        sign = found;
        continue;
      }
      if (!currency && stripCurrency(rest, front)) currency = true;
    }
  }
  rest = trimBlanks(rest);
  // Parentheses already mean negative, so an explicit sign inside them is ambiguous and refused.
  if (rest.empty() || (parenthesised && sign != 0)) return std::nullopt;
  const char decimal = mark == DecimalMark::Comma ? ',' : '.';
  const char other = mark == DecimalMark::Comma ? '.' : ',';
  // A second decimal mark refuses the amount, so "1.234.567" is not read when the dot is the
  // decimal mark.
  const std::size_t point = rest.find(decimal);
  if (point != std::string_view::npos && rest.find(decimal, point + 1) != std::string_view::npos)
    return std::nullopt;
  const std::string_view whole = rest.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);
  // A mark must have digits after it: "5." is refused, while ".5" passes and gets its leading zero
  // below.
  if (point != std::string_view::npos && !allDigits(fraction)) return std::nullopt;
  std::string digits;
  if (!whole.empty()) {
    const std::optional<std::string> read = wholeDigits(whole, other);
    if (!read) return std::nullopt;
    digits = *read;
  } else if (point == std::string_view::npos) {
    return std::nullopt;
  }
  std::string number = digits.empty() ? std::string("0") : digits;
  if (!fraction.empty()) number += "." + std::string(fraction);
  // Leading zeros are skipped before counting, so "0.05" has one significant digit. A double can
  // carry any decimal of up to 15 significant digits and give it back unchanged; longer numbers
  // are refused instead of rounded.
  const std::size_t firstSignificant = number.find_first_not_of("0.");
  if (firstSignificant != std::string::npos) {
    const auto significant =
        std::count_if(number.begin() + static_cast<long>(firstSignificant), number.end(), isDigit);
    if (significant > 15) return std::nullopt;
  }
  double value = std::strtod(number.c_str(), nullptr);
  if (parenthesised || sign < 0) value = -value;
  // Turns negative zero into plain zero, so "-0.00" does not come out as -0.
  return value == 0 ? 0.0 : value;
}

// Looks for a part that can only be a day. "25/12/2024" votes for day first because 25 is no
// month, while "03/04/2024" fits both orders and adds only to the separator tally.
DateFormat detectDateFormat(std::span<const std::string_view> samples) {
  Votes votes;
  for (std::string_view sample : samples) {
    const std::vector<std::string_view> parts = dateParts(trimBlanks(sample));
    if (parts.size() < 3 || !allDigits(parts[0]) || !allDigits(parts[1])) continue;
    if (sample.find('.') != std::string_view::npos)
      ++votes.dots;
    else
      ++votes.others;
    if (parts[0].size() == 4) {
      ++votes.year;
      continue;
    }
    if (parts[0].size() <= 2 && numberOf(parts[0]) > 12) ++votes.day;
    if (parts[1].size() <= 2 && numberOf(parts[1]) > 12) ++votes.month;
  }
  // Year first needs at least half of the usable samples: 2 of 4 is enough, 1 of 4 is not.
  if (votes.year > 0 && votes.year * 2 >= votes.dots + votes.others)
    return DateFormat::YearMonthDay;
  if (votes.day > 0 && votes.month == 0) return DateFormat::DayMonthYear;
  if (votes.month > 0 && votes.day == 0) return DateFormat::MonthDayYear;
  // With no evidence, or with evidence for both orders, the separator decides: mostly dotted
  // samples such as 03.04.2024 are read day first, and a tie goes to month first.
  return votes.dots > votes.others ? DateFormat::DayMonthYear : DateFormat::MonthDayYear;
}

DecimalMark detectDecimalMark(std::span<const std::string_view> samples, DecimalMark fallback) {
  int dot = 0;
  int comma = 0;
  for (std::string_view sample : samples) {
    const std::size_t lastDot = sample.rfind('.');
    const std::size_t lastComma = sample.rfind(',');
    const bool hasDot = lastDot != std::string_view::npos;
    const bool hasComma = lastComma != std::string_view::npos;
    // When both marks occur, the later one is the decimal: "1.234,56" votes for the comma.
    if (hasDot && hasComma) {
      ++(lastDot > lastComma ? dot : comma);
      continue;
    }
    if (!hasDot && !hasComma) continue;
    const char mark = hasDot ? '.' : ',';
    const std::size_t at = hasDot ? lastDot : lastComma;
    // The first and last occurrence differ, so the mark repeats and must be grouping: "1.234.567"
    // votes for the comma as the decimal.
    if (sample.find(mark) != at) {
      ++(mark == '.' ? comma : dot); // repeated: grouping
      continue;
    }
    std::size_t digitsAfter = 0;
    while (at + 1 + digitsAfter < sample.size() && isDigit(sample[at + 1 + digitsAfter]))
      ++digitsAfter;
    // Three digits after a single mark could be a group or a fraction, as in "1.234", so that
    // sample does not vote. "12,5" votes for the comma.
    if (digitsAfter != 3) ++(mark == '.' ? dot : comma);
  }
  if (comma > dot) return DecimalMark::Comma;
  if (dot > comma) return DecimalMark::Dot;
  return fallback;
}

} // namespace quorrel::statement
