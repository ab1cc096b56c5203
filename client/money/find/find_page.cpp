// Answering /find: reading the search from the address, matching it against the household's
// items (built once per household and day) and drawing the page, its results or one more page.
#include "client/money/find/find_page.h"

#include "client/core/dates.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/core/routes/uri_component.h"
#include "client/core/rules/categories.h"
#include "client/home/dashboard/figures/locale_dates.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/money_format.h"
#include "client/money/find/figures/find_results.h"
#include "client/web/app_client.h"
#include "client/web/icons.h"
#include "client/web/template_renderer.h"
#include "client/web/url_encoding.h"

#include <cmath>
#include <memory>

namespace quorrel::find {
namespace {

constexpr std::string_view kPageTemplate = "money/find/find_page.html";
constexpr std::string_view kResultsTemplate = "money/find/find_results.html";
constexpr std::string_view kRowsTemplate = "money/find/find_rows.html";
constexpr std::string_view kTransferTemplate = "money/find/transfer_details.html";
// Rows in one page of results; rowsView uses it for both the start and the end of its slice.
constexpr std::size_t kPageSize = 60;
// The typographic minus sign, U+2212, rather than the keyboard's hyphen. Row amounts and the total
// both use it.
constexpr std::string_view kMinus = "\u2212";

// Returns the first value of that name. An absent parameter and an empty one look the same to the
// caller. The view points into the parameters, so they must outlive it.
std::string_view parameterOf(const web::Parameters& parameters, std::string_view name) {
  for (const auto& [key, value] : parameters)
    if (key == name) return value;
  return {};
}

// Reads a bound of the amount filter. Blank text is caught before the conversion, so an empty
// field means no bound rather than a number. Results that are negative, infinite or not a number
// also mean no bound, while 0 is kept as a real one.
std::optional<double> amountOf(std::string_view text) {
  if (jsTrim(text).empty()) return std::nullopt;
  const double value = jsNumber(text);
  if (!std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

// Turns the address into filters and drops what it can't use. Afterwards a preset and typed dates
// are never both set, which queryOf and the tokens in resultsView rely on.
FindFilters filtersOf(const web::Parameters& parameters) {
  FindFilters filters;
  filters.search = parameterOf(parameters, "q");
  filters.preset = parameterOf(parameters, "preset");
  // Pairing each name with a pointer to its field lets one loop fill both. A date that isn't valid
  // leaves its field empty, so that side stays open.
  for (auto [name, field] : {std::pair{"from", &filters.from}, std::pair{"to", &filters.to}}) {
    const std::string_view value = parameterOf(parameters, name);
    if (isValidDate(value)) *field = value;
  }
  // Preset links never carry dates, so dates beside a preset were typed after it: they win.
  if (!filters.from.empty() || !filters.to.empty()) filters.preset.clear();
  const std::string_view type = parameterOf(parameters, "type");
  // An unknown type leaves the field empty, which stands for all types.
  if (type == "income" || type == "spent" || type == "transfer") filters.type = type;
  filters.account = parameterOf(parameters, "account");
  filters.group = parameterOf(parameters, "group");
  filters.category = parameterOf(parameters, "category");
  // Tags come as repeated parameters, such as tag=food&tag=trip, so every one is gathered instead
  // of just the first.
  for (const auto& [key, value] : parameters)
    if (key == "tag" && !value.empty()) filters.tags.push_back(value);
  filters.min = amountOf(parameterOf(parameters, "min"));
  filters.max = amountOf(parameterOf(parameters, "max"));
  return filters;
}

std::string numberText(double value) {
  return jsNumberToString(value);
}

// The address of the search with one change; empty values are left out.
std::string queryOf(const FindFilters& filters) {
  std::string query;
  // Puts "&" before each parameter but the first. Values are encoded, since an "&" or "=" typed in
  // a search would otherwise split the address; the names are fixed words and need no encoding.
  auto add = [&query](std::string_view name, std::string_view value) {
    if (value.empty()) return;
    query += query.empty() ? "" : "&";
    query += std::string(name) + "=" + routes::encodeUriComponent(value);
  };
  add("q", filters.search);
  add("preset", filters.preset);
  // Dates are written only without a preset, because filtersOf would drop the preset on reading
  // dates beside it.
  if (filters.preset.empty()) {
    add("from", filters.from);
    add("to", filters.to);
  }
  add("type", filters.type);
  add("account", filters.account);
  add("group", filters.group);
  add("category", filters.category);
  for (const std::string& tag : filters.tags)
    add("tag", tag);
  // Tests whether the bound is set, not its value, so a minimum of 0 is kept in the link.
  if (filters.min) add("min", numberText(*filters.min));
  if (filters.max) add("max", numberText(*filters.max));
  return query;
}

std::string linkOf(const FindFilters& filters) {
  const std::string query = queryOf(filters);
  return query.empty() ? "/find" : "/find?" + query;
}

// What is prepared once and reused between requests. The document and the day together tell
// whether it is still current, and the rest is derived from them.
struct Household {
  // Holding the document keeps it alive, so a newer one can't take its address and pass for the
  // same in householdFor.
  std::shared_ptr<const json::Document> document;
  // Part of the cache key because bill occurrences are counted up to this day: after midnight the
  // items must be built again.
  std::string today;
  std::unique_ptr<display::CurrencyConverter> converter;
  std::unique_ptr<display::MoneyFormat> format;
  std::vector<FindItem> items;
  std::vector<std::pair<std::string, std::string>> accounts; // id, name
};

// Keeps the household's items and the last facets between requests. get first makes sure the
// household is current, then matches the filters and builds the views from it.
class FindPages {
public:
  web::PageResult get(const web::PageRequest& page);

private:
  const Household& householdFor(const web::PageRequest& page);
  web::ViewData resultsView(const Household& household, const ActiveFilters& active,
                            const FindResults& results, std::size_t pageNumber, bool masked);
  web::ViewData filtersView(const Household& household, const ActiveFilters& active);

  Household household_;
  // The facets read every item but change only with the type, tags, group and category.
  std::string facetsKey_;
  Facets facets_;
};

// Search texts and home values are worked out once per household version and day.
const Household& FindPages::householdFor(const web::PageRequest& page) {
  const operations::FinanceData data = page.services.household.data();
  const std::string today = localToday();
  // The converter is null until the first build, so it tells an unfilled cache from a filled one.
  // The documents are compared by pointer, not by content, which makes the check cheap on every
  // request.
  if (household_.converter && household_.document == data.document() && household_.today == today)
    return household_;
  Household fresh;
  fresh.document = data.document();
  fresh.today = today;
  // Without a document the converter is built from an empty object, so a household with no data
  // still gets a converter and a format.
  fresh.converter = std::make_unique<display::CurrencyConverter>(display::householdMoneyOf(
      fresh.document ? static_cast<const json::Value&>(*fresh.document) : json::emptyObject()));
  fresh.format = std::make_unique<display::MoneyFormat>(fresh.converter->currencies().locale);
  // The converter and format must exist before this call, as every item needs both for its size
  // and amount text.
  fresh.items = buildFindItems({data, *fresh.converter, *fresh.format, today});
  // Only an account whose "active" is the boolean false is left out of the filter's choices. One
  // without that member stays. Its entries are still among the items, since buildFindItems doesn't
  // look at it.
  for (const json::Value& account : data.accounts().GetArray())
    if (account.IsObject() &&
        !(json::member(account, "active") && json::member(account, "active")->IsFalse()))
      fresh.accounts.emplace_back(json::stringMember(account, "id"),
                                  json::stringMember(account, "name"));
  // The new household replaces the old one only when complete. Pointers to the old items end here,
  // so none may be kept from one request to the next.
  household_ = std::move(fresh);
  facetsKey_ = "\x01"; // no request's key: the facets are worked out again

  return household_;
}

// Builds what the template shows for one item, and the address of the sheet it opens. The sign is
// added here because amountText is taken as formatted, with direction held in type and
// signedValue.
web::ViewData rowView(const Household& household, const FindItem& item, bool masked) {
  web::ViewData row;
  // A masked amount gets no sign either, though the income and neutral flags are still set.
  std::string amount = masked ? "••••" : item.amountText;
  if (!masked && item.type == "income")
    amount = "+" + amount;
  else if (!masked && item.signedValue < 0)
    amount = std::string(kMinus) + amount;
  // Categories read as they do on every other page: "Transport", not the stored "transport".
  std::string subtitle =
      item.pairs.empty() ? std::string() : capitalizeLabel(item.pairs.front().category);
  if (item.kind == "transfer") subtitle = "Transfer";
  row.set("key", item.key)
      .set("title", item.title)
      .set("subtitle", subtitle)
      .set("amount", amount)
      .set("income", item.type == "income")
      .set("neutral", item.signedValue == 0)
      .set("label", item.label)
      .set("hasLabel", !item.label.empty())
      .set("opens", true);
  // Each kind opens a different sheet. A bill needs the date beside its id, since the id alone
  // doesn't say which occurrence is meant.
  if (item.kind == "txn")
    row.set("sheet", "transaction")
        .set("sheetQuery", "sheet=1&mode=details&id=" + web::percentEncode(item.id));
  else if (item.kind == "bill")
    row.set("sheet", "bill")
        .set("sheetQuery", "sheet=1&panel=occurrence&billId=" +
                               routes::encodeUriComponent(item.id) + "&date=" + item.date);
  else
    row.set("sheet", "transfer")
        .set("sheetQuery", "sheet=1&panel=transfer&id=" + routes::encodeUriComponent(item.id));
  (void)household;
  return row;
}

// Rows of one page, grouped by date; a group continued from the page before repeats its label.
web::ViewData rowsView(const Household& household, const FindResults& results,
                       const FindFilters& filters, std::size_t pageNumber, bool masked) {
  web::ViewData view;
  web::ViewData days = web::ViewData::list();
  // With 130 matches, page 2 covers indexes 60 to 119 and page 3 covers 120 to 129. A page past
  // the end gives end below first or equal to it, so the loop doesn't run and the list is empty.
  const std::size_t first = (pageNumber - 1) * kPageSize;
  const std::size_t end = std::min(results.matches.size(), first + kPageSize);
  web::ViewData day;
  web::ViewData rows = web::ViewData::list();
  std::string date;
  // Finishes the day being filled and starts a fresh one. An empty date means no day has been
  // begun, which is the case on the first call. Both views are replaced after the move, so later
  // rows don't land in moved-from objects.
  auto close = [&] {
    if (date.empty()) return;
    day.set("rows", std::move(rows));
    days.push(std::move(day));
    day = web::ViewData();
    rows = web::ViewData::list();
  };
  for (std::size_t index = first; index < end; ++index) {
    const FindItem& item = *results.matches[index];
    // The matches are sorted by date, so a change of date starts a new group. The test on the
    // index opens the first group even when the first item has no date to differ by.
    if (item.date != date || index == first) {
      close();
      date = item.date.empty() ? std::string(" ") : item.date;
      day.set("label",
              item.date.empty()
                  ? std::string("No date")
                  : dashboard::shortDayText(item.date, household.converter->currencies().locale) +
                        ", " + item.date.substr(0, 4));
    }
    rows.push(rowView(household, item, masked));
  }
  // The loop closes a day only when the next begins, so the last one must be closed here.
  close();
  view.set("days", std::move(days));
  // The link to the next page is set only while matches remain. queryOf never writes a page
  // number, so adding one can't repeat it: a search for "rent" on page 1 leads to
  // /find?q=rent&page=2.
  if (end < results.matches.size()) {
    std::string query = queryOf(filters);
    query += (query.empty() ? "" : "&") + std::string("page=") + std::to_string(pageNumber + 1);
    view.set("more", "/find?" + query);
  }
  return view;
}

web::ViewData FindPages::filtersView(const Household& household, const ActiveFilters& active) {
  const FindFilters& filters = active.filters;
  // Must name every filter that findFacets reads; one left out would let old lists be shown for a
  // new choice. The key has at least two line breaks, so the reset value set in householdFor can't
  // equal it.
  std::string key = filters.type + "\n" + filters.group + "\n" + filters.category;
  for (const std::string& tag : filters.tags)
    key += "\n" + tag;
  if (key != facetsKey_) {
    facets_ = findFacets(household.items, active);
    facetsKey_ = std::move(key);
  }
  const Facets& facets = facets_;
  web::ViewData view;
  web::ViewData presets = web::ViewData::list();
  for (std::string_view preset : kPresets) {
    // Each preset's link keeps the other filters. The chosen preset links to the search without
    // it, so a second click turns it off. Dates are cleared because filtersOf would let them win
    // over the preset.
    FindFilters next = filters;
    const bool chosen = filters.preset == preset;
    next.preset = chosen ? "" : std::string(preset);
    next.from.clear();
    next.to.clear();
    presets.push(web::ViewData()
                     .set("name", presetName(preset))
                     .set("link", linkOf(next))
                     .set("chosen", chosen));
  }
  view.set("presets", std::move(presets))
      .set("from", filters.from)
      .set("to", filters.to)
      .set("currency", household.converter->currencies().home)
      .set("min", filters.min ? numberText(*filters.min) : std::string())
      .set("max", filters.max ? numberText(*filters.max) : std::string());
  web::ViewData types = web::ViewData::list();
  for (auto [value, name] : {std::pair{"", "All types"}, std::pair{"income", "Income"},
                             std::pair{"spent", "Spent"}, std::pair{"transfer", "Transfer"}})
    types.push(
        web::ViewData().set("value", value).set("name", name).set("chosen", filters.type == value));
  view.set("types", std::move(types));
  web::ViewData accounts = web::ViewData::list();
  accounts.push(web::ViewData()
                    .set("value", "")
                    .set("name", "All accounts")
                    .set("chosen", filters.account.empty()));
  for (const auto& [id, name] : household.accounts)
    accounts.push(
        web::ViewData().set("value", id).set("name", name).set("chosen", filters.account == id));
  view.set("accounts", std::move(accounts));
  // Builds the options of a list, led by one with an empty value. Choosing that sends an empty
  // parameter, which filtersOf reads as no filter.
  auto choices = [](const std::vector<std::string>& values, const std::string& chosen,
                    const char* all) {
    web::ViewData list = web::ViewData::list();
    list.push(web::ViewData().set("value", "").set("name", all).set("chosen", chosen.empty()));
    for (const std::string& value : values)
      list.push(
          web::ViewData().set("value", value).set("name", value).set("chosen", value == chosen));
    return list;
  };
  view.set("groups", choices(facets.groups, filters.group, "All groups"))
      .set("categories", choices(facets.categories, filters.category, "All categories"));
  web::ViewData tags = web::ViewData::list();
  for (const std::string& tag : facets.tags)
    tags.push(web::ViewData()
                  .set("value", tag)
                  .set("chosen", std::find(filters.tags.begin(), filters.tags.end(), tag) !=
                                     filters.tags.end()));
  view.set("tags", std::move(tags)).set("hasTags", !facets.tags.empty());
  return view;
}

// Needs at least one bound to be set, as resultsView checks: the last line reads min without
// testing it. Bounds of 10 and 50 give a range, 50 alone gives "up to", and 10 alone gives a
// trailing "+".
std::string amountToken(const FindFilters& filters, const display::MoneyFormat& format,
                        const std::string& currency) {
  const auto money = [&](double value) { return format.format(value, currency); };
  if (filters.min && filters.max) return money(*filters.min) + " – " + money(*filters.max);
  if (filters.max) return "up to " + money(*filters.max);
  return money(*filters.min) + "+";
}

web::ViewData FindPages::resultsView(const Household& household, const ActiveFilters& active,
                                     const FindResults& results, std::size_t pageNumber,
                                     bool masked) {
  const FindFilters& filters = active.filters;
  web::ViewData view;
  web::ViewData tokens = web::ViewData::list();
  // Each token shows one active filter and links to the same search without it. The caller passes
  // a copy of the filters with that one removed, so the others survive the click.
  auto token = [&](std::string text, FindFilters without) {
    tokens.push(web::ViewData().set("text", text).set("link", linkOf(without)));
  };
  // A preset and dates share one place because they exclude each other. Both dates are removed
  // together, since they show as one token.
  if (!filters.preset.empty()) {
    FindFilters without = filters;
    without.preset.clear();
    token(std::string(presetName(filters.preset)), without);
  } else if (!filters.from.empty() || !filters.to.empty()) {
    FindFilters without = filters;
    without.from.clear();
    without.to.clear();
    if (!filters.from.empty() && !filters.to.empty())
      token(filters.from + " – " + filters.to, without);
    else if (!filters.from.empty())
      token("From " + filters.from, without);
    else
      token("Until " + filters.to, without);
  }
  if (!filters.type.empty()) {
    FindFilters without = filters;
    without.type.clear();
    token(filters.type == "income"  ? "Income"
          : filters.type == "spent" ? "Spent"
                                    : "Transfer",
          without);
  }
  if (!filters.account.empty()) {
    FindFilters without = filters;
    without.account.clear();
    // The id is shown when the list has no account for it, which includes accounts marked
    // inactive.
    std::string name = filters.account;
    for (const auto& [id, accountName] : household.accounts)
      if (id == filters.account) name = accountName;
    token(name, without);
  }
  if (!filters.group.empty()) {
    FindFilters without = filters;
    without.group.clear();
    token(filters.group, without);
  }
  if (!filters.category.empty()) {
    FindFilters without = filters;
    without.category.clear();
    token(filters.category, without);
  }
  for (const std::string& tag : filters.tags) {
    FindFilters without = filters;
    // Removes every copy of the tag, so one repeated in the address is fully gone from the link.
    std::erase(without.tags, tag);
    token("#" + tag, without);
  }
  if (filters.min || filters.max) {
    FindFilters without = filters;
    without.min.reset();
    without.max.reset();
    token(amountToken(filters, *household.format, household.converter->currencies().home), without);
  }
  const bool narrowing = !active.needle.empty() || filterCount(filters) > 0;
  const std::string& home = household.converter->currencies().home;
  // The sign is dropped before formatting and put back by hand, so it matches the rows.
  std::string total = masked ? "••••" : household.format->format(std::fabs(results.total), home);
  // The margin keeps a rounding leftover from getting a sign. In doubles, 0.1 + 0.2 - 0.3 leaves
  // about 0.00000000000000006, which shows as a plain zero.
  if (!masked && results.total > 0.004)
    total = "+" + total;
  else if (!masked && results.total < -0.004)
    total = std::string(kMinus) + total;
  // Clearing the filters keeps the typed search text and drops everything else.
  FindFilters cleared;
  cleared.search = filters.search;
  view.set("tokens", std::move(tokens))
      .set("hasTokens", filterCount(filters) > 0)
      .set("clearLink", linkOf(cleared))
      .set("count", countText(results.matches.size()))
      .set("total", total)
      .set("hasMatches", !results.matches.empty())
      .set("emptyTitle", narrowing ? "No entries match your search." : "No entries yet.")
      .set("emptyText", "Try a payee, note, category, amount, or tag.")
      .set("hasEmptyText", narrowing)
      .set("list", rowsView(household, results, filters, pageNumber, masked));
  return view;
}

// A transfer has no sheet of its own yet: its details show read-only.
web::PageResult transferPanel(const web::PageRequest& page, const Household& household,
                              std::string_view id) {
  // Stays null for an unknown id. The answer is still a 200 page then, with found false and no
  // rows set.
  const FindItem* found = nullptr;
  for (const FindItem& item : household.items)
    if (item.kind == "transfer" && item.id == id) found = &item;
  web::ViewData view;
  view.set("closeIconHtml", web::iconSvg("x")).set("found", found != nullptr);
  if (found) {
    const operations::FinanceData data = page.services.household.data();
    web::ViewData rows = web::ViewData::list();
    auto row = [&rows](std::string_view label, std::string value) {
      // Rows without a value are left out, so a transfer with no note has no empty line.
      if (!value.empty()) rows.push(web::ViewData().set("label", label).set("value", value));
    };
    row("Accounts", found->title);
    row("Date", found->date);
    row("Amount", found->amountText);
    // The items carry neither fee nor note, so both are read from the stored transfer with the
    // same id.
    for (const json::Value& transfer : data.transfers().GetArray()) {
      if (!transfer.IsObject() || json::stringMember(transfer, "id") != id) continue;
      if (const auto fee = json::numberMember(transfer, "fee")) {
        // The fee's own currency comes first, then the transfer's, then the home currency.
        std::string_view currency = json::stringMember(transfer, "feeCurrency");
        if (currency.empty()) currency = json::stringMember(transfer, "currency");
        if (currency.empty()) currency = household.converter->currencies().home;
        row("Fee", household.format->format(*fee, currency));
      }
      row("Note", std::string(json::stringMember(transfer, "note")));
    }
    view.set("rows", std::move(rows));
  }
  web::PageResult result;
  result.answer =
      web::htmlResponse(200, page.services.templates.render(kTransferTemplate, view).markup());
  return result;
}

// Answers in one of four forms: the transfer panel, the rows of a later page, the results alone,
// or the whole page. The household comes first because each of them reads from it.
web::PageResult FindPages::get(const web::PageRequest& page) {
  const web::Parameters& parameters = page.request.parameters;
  const Household& household = householdFor(page);
  if (parameterOf(parameters, "sheet") == "1" && parameterOf(parameters, "panel") == "transfer")
    return transferPanel(page, household, parameterOf(parameters, "id"));
  // Uses the household's day instead of asking the clock again, so the filters and the items agree
  // on what today is.
  const ActiveFilters active = activate(filtersOf(parameters), household.today);
  const FindResults results = findMatches(household.items, active);
  const bool masked = page.services.display.masking() == display::Masking::On;
  const web::TemplateRenderer& templates = page.services.templates;
  // htmx marks its requests with HX-Request. When it restores a page missing from its history
  // cache it sends the second header too and expects a whole page, so that case must not get a
  // fragment.
  const bool htmx = page.request.header("HX-Request").has_value() &&
                    !page.request.header("HX-History-Restore-Request").has_value();
  // atol gives 0 for missing text or text that doesn't start with a number, and the next line
  // turns that, like a negative number, into page 1.
  long pageNumber = std::atol(std::string(parameterOf(parameters, "page")).c_str());
  if (pageNumber < 1) pageNumber = 1;

  web::ViewData view = resultsView(household, active, results, pageNumber, masked);
  web::PageResult result;
  // Later pages only add rows below those already shown, so just the list is rendered. Returning
  // here also skips the work on the facets.
  if (htmx && pageNumber > 1) {
    result.answer =
        web::htmlResponse(200, templates.render(kRowsTemplate, *view.find("list")).markup());
    return result;
  }
  view.set("filters", filtersView(household, active))
      .set("filterCount", std::to_string(filterCount(active.filters)))
      .set("hasFilterCount", filterCount(active.filters) > 0)
      .set("q", active.filters.search)
      .set("preset", active.filters.preset);
  if (htmx) {
    view.set("oob", true);
    result.answer = web::htmlResponse(200, templates.render(kResultsTemplate, view).markup());
    return result;
  }
  result.content = templates.render(kPageTemplate, view);
  return result;
}

} // namespace

void registerFindPage(web::AppClient& client) {
  client.setPage("/find", findPageReader());
}

web::PageHandler findPageReader() {
  // The handler holds the one FindPages through a shared pointer, so the cached household and
  // facets last from request to request. FindPages itself can't be copied, as Household has unique
  // pointers, while copies of the lambda share the same cache. Each call of this function starts a
  // separate one.
  auto pages = std::make_shared<FindPages>();
  return [pages](const web::PageRequest& page) { return pages->get(page); };
}

} // namespace quorrel::find
