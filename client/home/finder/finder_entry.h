// One entry of the feature finder: a page, a place on a page, a setting or an action, with the
// words it is found by and the gates that decide who is offered it.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorrel::finder {

// Conditions an entry may need; an entry is offered only when all of its gates pass.
enum Gate : std::uint32_t {
  kCloud = 1u << 0,        // the cloud edition
  kOfflineBuild = 1u << 1, // the desktop or phone build, true here
  kCanDelete = 1u << 2,    // the cloud edition with a signed-in e-mail
  kSignedIn = 1u << 3,     // a signed-in e-mail
  kWebBuild = 1u << 4,     // a plain browser build
  kAppLock = 1u << 5,      // the offline build, with the app lock offered
};
using Gates = std::uint32_t;

inline constexpr std::string_view kSectionGoTo = "Go to";
inline constexpr std::string_view kSectionAdd = "Add";
inline constexpr std::string_view kSectionAccounts = "Accounts";
inline constexpr std::string_view kSectionPlanning = "Planning";
inline constexpr std::string_view kSectionReview = "Review";
inline constexpr std::string_view kSectionSettings = "Settings";
inline constexpr std::string_view kSectionData = "Your data";

struct FinderEntry {
  std::string_view id; // "settings/home-currency"
  std::string_view label;
  std::string_view keywords; // lower-case words, separated by blanks
  std::string_view section;
  std::string_view icon;
  std::string_view hint; // where it lives: "Settings › Money"
  // A place: the address (path and query) and the id of the element to scroll to, if any.
  std::string_view path;
  std::string_view anchor;
  // An action: the sheet it opens (by the name sheets.js knows) and the sheet's query.
  std::string_view sheet;
  std::string_view sheetQuery;
  Gates gates = 0;

  bool isAction() const { return !sheet.empty(); }
};

} // namespace quorrel::finder
