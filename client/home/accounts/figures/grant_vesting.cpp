// The vesting schedule of a grant, reduced to the last month vested by a date.
#include "client/home/accounts/figures/grant_vesting.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorrel::accounts {
namespace {

// A vesting schedule is built as an ascending list of month offsets, and the last one reached by
// the date gives the vested share. vestedFraction checks and floors the vesting length before
// vestingMonths uses it. The limit here bounds that list: a longer grant counts as 0.
constexpr int kLongestVesting = 600;

int stepMonths(std::string_view frequency) {
  if (frequency == "quarterly") return 3;
  if (frequency == "semiannual") return 6;
  if (frequency == "yearly") return 12;
  return 1;
}

// For 14 months, a step of 3 and a cliff of 6 this gives 6, 9, 12 and 14: steps up to the cliff
// merge into it, and the short last stretch ends on the full length.
std::vector<int> vestingMonths(int vestMonths, int step, int cliff) {
  std::vector<int> months;
  if (cliff > 0) months.push_back(cliff);
  for (int month = step; month < vestMonths; month += step)
    if (month > cliff) months.push_back(month);
  if (vestMonths > cliff) months.push_back(vestMonths);
  return months;
}

} // namespace

double vestedFraction(const json::Value& grant, std::string_view date) {
  const std::string_view grantDate = json::stringMember(grant, "grantDate");
  const double vestMonths = json::numberMember(grant, "vestMonths").value_or(0);
  if (!isValidDate(grantDate) || !(vestMonths >= 1) || vestMonths > kLongestVesting) return 0;
  const int length = static_cast<int>(std::floor(vestMonths));
  const double cliffMonths = json::numberMember(grant, "cliffMonths").value_or(0);
  const int cliff =
      cliffMonths > 0 ? std::min(length, static_cast<int>(std::floor(cliffMonths))) : 0;
  int vested = 0;
  for (int month :
       vestingMonths(length, stepMonths(json::stringMember(grant, "frequency")), cliff)) {
    // Stopping at the first later date is right only because the months ascend.
    if (addMonthsClamped(grantDate, month) > date) break;
    vested = month;
  }
  return static_cast<double>(vested) / length;
}

} // namespace quorrel::accounts
