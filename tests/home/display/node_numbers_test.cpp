// The locale numbers byte for byte against Intl.NumberFormat as node prints them.
#include "client/core/json.h"
#include "client/home/display/locale_numbers.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorrel::display {
namespace {

// Checks LocaleNumbers against a real Intl.NumberFormat by running node during the test.
// findOnPath looks for the program, and the test is skipped when there is none. nodeNumbers writes
// all cases into one script, runs it once and reads back a JSON array of strings. Results are
// matched to cases by position alone, so both lists must keep the same order and length.
std::optional<std::filesystem::path> findOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  // getenv returns null when the variable is unset, and building a std::string from null is
  // undefined.
  if (!path) return std::nullopt;
  std::stringstream directories{std::string(path)};
  for (std::string directory; std::getline(directories, directory, ':');) {
    // A shell takes an empty PATH entry as the current directory; here it is passed over, so a
    // node lying in the working directory is not picked up through it.
    if (directory.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(directory) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// digits goes to node as both the minimum and the maximum number of fraction digits, so 1.5 with
// digits 3 must print three decimals.
struct NumberCase {
  std::string locale;
  double value;
  int digits;
  Grouping grouping;
};

// Runs node over the cases and returns what Intl.NumberFormat printed for each.
std::vector<std::string> nodeNumbers(const std::filesystem::path& node,
                                     const std::vector<NumberCase>& cases) {
  std::string list = "[";
  for (const NumberCase& test : cases) {
    // The list starts as "[", so a size above 1 means a case is already in it and a comma is due.
    // A finished case looks like ["de-DE",1234.5,2,true].
    if (list.size() > 1) list += ",";
    list += "[";
    json::appendQuoted(list, test.locale);
    list += "," + json::numberToString(test.value) + "," + std::to_string(test.digits) + "," +
            (test.grouping == Grouping::Locale ? "true" : "false") + "]";
  }
  list += "]";
  // The process id keeps test processes that run at the same time from overwriting each other's
  // script.
  const std::filesystem::path script = std::filesystem::path(::testing::TempDir()) /
                                       ("locale_numbers_" + std::to_string(getpid()) + ".js");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before node opens it. With signDisplay 'negative' a value that rounds to zero has no minus:
  // -0.0004 with two digits prints as 0.00.
  std::ofstream(script) << "const cases = " << list << ";\n"
                        << "console.log(JSON.stringify(cases.map(([locale, value, digits, "
                           "grouping]) => new Intl.NumberFormat(locale, {minimumFractionDigits: "
                           "digits, maximumFractionDigits: digits, useGrouping: grouping, "
                           "signDisplay: 'negative'}).format(value))));\n";
  std::string output;
  if (FILE* pipe = popen(("'" + node.string() + "' '" + script.string() + "'").c_str(), "r")) {
    char buffer[4096];
    // Reads to the end before pclose, because node could otherwise block on a full pipe. Each
    // block is appended by its length, as the buffer has no terminating zero.
    for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      output.append(buffer, read);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << output;
  }
  std::filesystem::remove(script);
  std::vector<std::string> numbers;
  const json::Document printed = json::parse(output);
  for (const json::Value& number : printed.GetArray())
    numbers.emplace_back(number.GetString(), number.GetStringLength());
  return numbers;
}

TEST(NodeNumbersTest, MatchesIntlNumberFormat) {
  const std::optional<std::filesystem::path> node = findOnPath("node");
  if (!node) GTEST_SKIP() << "node is not on PATH";

  const char* locales[] = {"en-US", "de-DE", "fr-FR", "ja-JP", "en-IN", "sv-SE"};
  // Ties show the rounding, large values the grouping.
  const double ties[] = {0.005, -0.005, 0.015, 0.025,  0.125,   0.5,      1.5,      2.5,
                         -2.5,  1.005,  2.675, -2.675, 999.995, -999.995, 99999.995};
  // The last value is 2^53 + 1, which a double cannot hold; it is stored as 9007199254740992, and
  // both sides must print that.
  const double others[] = {0,    1234.5,     12345678.9, -1234567.891,        123456789012.345,
                           1e21, 9.87654e-7, -0.0004,    1000000000000000.25, 9007199254740993.0};
  std::vector<double> values(std::begin(ties), std::end(ties));
  values.insert(values.end(), std::begin(others), std::end(others));
  std::vector<NumberCase> cases;
  // Six locales, 25 values, four digit counts and two groupings make 1200 cases, which is why node
  // is started once for the whole list and not once per case.
  for (const char* locale : locales)
    for (double value : values)
      for (int digits : {0, 1, 2, 3})
        for (Grouping grouping : {Grouping::Locale, Grouping::None})
          cases.push_back({locale, value, digits, grouping});

  const std::vector<std::string> expected = nodeNumbers(*node, cases);
  // Must stop the test on a mismatch, since the loop below indexes expected with positions taken
  // from cases.
  ASSERT_EQ(expected.size(), cases.size());
  for (std::size_t index = 0; index < cases.size(); ++index) {
    const NumberCase& test = cases[index];
    EXPECT_EQ(LocaleNumbers(test.locale).fixed(test.value, test.digits, test.grouping),
              expected[index])
        << test.locale << " " << json::numberToString(test.value) << " with " << test.digits
        << " digits" << (test.grouping == Grouping::None ? ", no grouping" : "");
  }
}

} // namespace
} // namespace quorrel::display
