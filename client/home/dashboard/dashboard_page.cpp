// Drawing the dashboard from its figures, and switching its display currency.
#include "client/home/dashboard/dashboard_page.h"

#include "client/core/clock.h"
#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/home/dashboard/dashboard_view.h"
#include "client/home/dashboard/figures/dashboard_figures.h"
#include "client/home/dashboard/figures/figure_window.h"
#include "client/home/dashboard/spending_recap.h"
#include "client/home/display/currency_conversion.h"
#include "client/web/app_client.h"
#include "client/web/template_renderer.h"
#include "client/web/url_encoding.h"

namespace quorrel::dashboard {

namespace {

// Serves the dashboard and its currency switch through one shared drawing path. draw takes the
// household data, a cached converter, the display choices and the current time, computes the
// figures and the spending split from them, and renders the resulting view. A switch stores the
// new mode before drawing, so the same response already shows it.
constexpr std::string_view kTemplate = "home/dashboard/dashboard_page.html";

// Matches against keyFigureName, so the tile names are not repeated here; an unknown name gives
// none.
std::optional<KeyFigureId> tileNamed(std::string_view name) {
  for (KeyFigureId id : {KeyFigureId::Cash, KeyFigureId::Spent, KeyFigureId::Worth})
    if (keyFigureName(id) == name) return id;
  return std::nullopt;
}

} // namespace

// The converter reads every transaction to build the rate timeline, so it is built once for each
// household the page sees, not once per page.
struct DashboardPage::Cache {
  std::shared_ptr<const json::Document> document;
  std::unique_ptr<display::CurrencyConverter> converter;

  const display::CurrencyConverter& converterFor(const operations::FinanceData& data) {
    // Compares the document's identity, not its content: a changed household must arrive as a new
    // document. Holding the pointer keeps the old document alive, so a new one cannot reuse its
    // address. The test for a converter covers the first call, when both documents may be null.
    if (!converter || document != data.document()) {
      document = data.document();
      converter = std::make_unique<display::CurrencyConverter>(display::householdMoneyOf(
          document ? static_cast<const json::Value&>(*document) : json::emptyObject()));
    }
    return *converter;
  }
};

DashboardPage::DashboardPage() : cache_(std::make_unique<Cache>()) {}
// Defined here because the unique_ptr can only destroy Cache where its type is complete.
DashboardPage::~DashboardPage() = default;

web::PageResult DashboardPage::render(const web::PageRequest& request) {
  return draw(request, std::nullopt);
}

web::PageResult DashboardPage::switchCurrency(const web::PageRequest& request) {
  // A view into `tile`, which therefore has to live until draw returns.
  std::optional<std::string_view> tapped;
  std::string tile;
  for (auto& [name, value] : web::parseQuery(request.request.body)) {
    if (name == "displayCurrency" && value == "foreign")
      request.services.display.setDisplayCurrency(display::DisplayCurrencyMode::Foreign);
    else if (name == "displayCurrency" && value == "home")
      request.services.display.setDisplayCurrency(display::DisplayCurrencyMode::Home);
    else if (name == "tile")
      tile = std::move(value);
  }
  if (!tile.empty()) tapped = tile;
  return draw(request, tapped);
}

web::PageResult DashboardPage::draw(const web::PageRequest& request,
                                    std::optional<std::string_view> tapped) {
  const operations::FinanceData data = request.services.household.data();
  const display::CurrencyConverter& converter = cache_->converterFor(data);
  const DisplayChoices choices = displayChoicesOf(request.services.display);
  // Read once, so the steps below agree on the day even when the page is drawn around midnight.
  const LocalMoment now = localMoment(clock());

  const DashboardFigures figures =
      dashboardFigures({data, converter, choices, now, request.request.parameter("hero")});
  // The split uses the month that figureWindow settles on rather than the stored choice directly.
  const std::string month = figureWindow(choices.selectedMonth, now.today).selectedMonth;
  const SpendingSplit split = spendingSplit(data, month);
  // A tapped tile counts as switched only when the household has a foreign currency to switch to.
  const std::optional<KeyFigureId> switched =
      tapped && converter.currencies().foreign.size() ? tileNamed(*tapped) : std::nullopt;
  const web::ViewData view =
      dashboardView({figures, converter, choices, split, now.today, switched});
  return {request.services.templates.render(kTemplate, view)};
}

void registerDashboard(web::AppClient& client) {
  // Both handlers hold the same page, so they share its converter cache and keep it alive.
  auto page = std::make_shared<DashboardPage>();
  client.setPage("/", [page](const web::PageRequest& request) { return page->render(request); });
  client.setPageAction(
      "/", [page](const web::PageRequest& request) { return page->switchCurrency(request); });
}

} // namespace quorrel::dashboard
