// Drawing the finder's panel and results.
#include "client/home/finder/finder_sheet.h"

#include "client/home/finder/finder_index.h"
#include "client/home/settings/settings_icons.h"
#include "client/web/template_renderer.h"

#include <array>
#include <cstdio>

namespace quorrel::finder {
namespace {

// Answers a finder request with a piece of HTML. The handler from finderSearch turns the settings
// offer into a FinderAccess, and drawResults searches the index with it, narrows the hits to the
// settings scope when asked, and renders them as options. When the panel is requested, it is
// rendered around that finished list. The helpers above drawResults build the addresses and the
// data of a single option.
constexpr std::string_view kPanelTemplate = "home/finder/finder_panel.html";
constexpr std::string_view kResultsTemplate = "home/finder/finder_results.html";

// Works byte by byte and leaves only letters, digits and - _ . ~ as they are, so a query holding &
// or # stays inside its parameter: "a&b" becomes "a%26b", and "é" in UTF-8 becomes "%C3%A9".
std::string queryEncoded(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Unsigned before formatting: where char is signed, a byte such as 0xC3 would be passed as a
    // negative int and print more than two hex digits.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      std::array<char, 4> escape{};
      std::snprintf(escape.data(), escape.size(), "%%%02X", byte);
      out += escape.data();
    }
  }
  return out;
}

std::string addressOf(const FinderEntry& entry) {
  std::string address(entry.path);
  if (!entry.anchor.empty()) address.append("#").append(entry.anchor);
  return address;
}

bool inSettingsScope(const FinderEntry& entry) {
  return entry.section == kSectionSettings || entry.section == kSectionData;
}

web::ViewData optionData(const FinderEntry& entry, std::string_view listId, std::size_t position) {
  web::ViewData option;
  option.set("optionId", std::string(listId) + "-option-" + std::to_string(position))
      .set("label", entry.label)
      .set("hint", entry.hint)
      .set("section", entry.section)
      .set("entryId", entry.id)
      .set("iconHtml", settings::settingsIconSvg(entry.icon));
  // An option carries either an action, which names a sheet with its query and title, or an href,
  // never both.
  if (entry.isAction())
    option.set("action", web::ViewData()
                             .set("sheet", entry.sheet)
                             .set("query", entry.sheetQuery)
                             .set("title", entry.label));
  else
    option.set("href", addressOf(entry));
  return option;
}

web::Html drawResults(const web::PageRequest& request, const FinderAccess& access,
                      bool settingsScope) {
  const std::string_view query = request.request.parameter("q").value_or("");
  FinderResults results = searchFeatures(finderIndex(), query, access);
  if (settingsScope)
    std::erase_if(results.entries,
                  [](const ScoredEntry& scored) { return !inSettingsScope(*scored.entry); });

  const std::string_view listId = settingsScope ? "settings-search-list" : "finder-list";
  web::ViewData options = web::ViewData::list();
  std::size_t position = 0;
  for (const ScoredEntry& scored : results.entries)
    options.push(optionData(*scored.entry, listId, position++));
  web::ViewData data;
  // The common flag depends on the query and not on the entries, so dropping entries for the
  // settings scope cannot turn a typed query into the untyped state. An empty list counts as
  // "none" only once something is typed.
  data.set("listId", listId)
      .set("common", results.commonPlaces())
      .set("options", std::move(options))
      .set("shownQuery", results.shownQuery)
      .set("none", !results.commonPlaces() && results.entries.empty());
  // This row takes the position after the last entry, so its id stays distinct: with three entries
  // it is "finder-list-option-3". It appears even when nothing matched.
  if (!results.commonPlaces() && !settingsScope)
    data.set("searchRow",
             web::ViewData()
                 .set("optionId", std::string(listId) + "-option-" + std::to_string(position))
                 .set("href", "/find?q=" + queryEncoded(results.shownQuery))
                 .set("iconHtml", settings::settingsIconSvg("search")));
  return request.services.templates.render(kResultsTemplate, data);
}

web::PageResult fragment(web::Html html) {
  web::PageResult result;
  result.answer = web::htmlResponse(200, html.markup());
  return result;
}

} // namespace

Gates passingGates(const settings::DeviceFacts& facts) {
  Gates passing = kOfflineBuild;
  if (facts.appLockOffered) passing |= kAppLock;
  return passing;
}

FinderAccess finderAccess(const settings::SettingsOffer& offer) {
  return {passingGates(offer.facts), offer.groups};
}

settings::SearchHandler finderSearch() {
  return [](const web::PageRequest& request, const settings::SettingsOffer& offer) {
    const FinderAccess access = finderAccess(offer);
    const bool settingsScope = request.request.parameter("scope") == "settings";
    web::Html results = drawResults(request, access, settingsScope);
    // Any value but "panel", or no value, gets the bare list.
    if (request.request.parameter("finder") != "panel") return fragment(std::move(results));
    return fragment(request.services.templates.render(
        kPanelTemplate, web::ViewData()
                            .set("searchIconHtml", settings::settingsIconSvg("search"))
                            .set("resultsHtml", std::move(results))));
  };
}

} // namespace quorrel::finder
