// Answering /calendar: reading the month and filters from the address, drawing the grid or a
// day's sheet, and re-dating a dragged entry.
#include "client/money/calendar/calendar_page.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/home/display/currency_conversion.h"
#include "client/money/calendar/calendar_view.h"
#include "client/web/app_client.h"
#include "client/web/template_renderer.h"
#include "client/web/toasts.h"
#include "client/web/url_encoding.h"

#include <memory>
#include <stdexcept>

namespace quorrel::calendar {
namespace {

constexpr std::string_view kPageTemplate = "money/calendar/calendar_page.html";
constexpr std::string_view kDayTemplate = "money/calendar/calendar_day.html";

std::string_view parameterOf(const web::Parameters& parameters, std::string_view name) {
  for (const auto& [key, value] : parameters)
    if (key == name) return value;
  return {};
}

std::vector<std::string> valuesOf(const web::Parameters& parameters, std::string_view name) {
  std::vector<std::string> values;
  for (const auto& [key, value] : parameters)
    if (key == name && !value.empty()) values.push_back(value);
  return values;
}

CalendarFilters filtersOf(const web::Parameters& parameters) {
  CalendarFilters filters;
  const std::string_view direction = parameterOf(parameters, "direction");
  filters.direction = direction == "in" || direction == "out" ? std::string(direction) : "all";
  filters.types = valuesOf(parameters, "type");
  filters.groups = valuesOf(parameters, "group");
  filters.categories = valuesOf(parameters, "category");
  filters.tags = valuesOf(parameters, "tag");
  filters.accounts = valuesOf(parameters, "account");
  filters.search = std::string(parameterOf(parameters, "search"));
  return filters;
}

const json::Value* transactionById(const json::Value& transactions, std::string_view id) {
  if (id.empty()) return nullptr;
  for (const json::Value& entry : transactions.GetArray())
    if (json::stringMember(entry, "id") == id) return &entry;
  return nullptr;
}

web::PageResult fragment(std::string markup, const std::optional<web::Toast>& toast) {
  web::Response response = web::htmlResponse(200, std::move(markup));
  if (toast) web::attachToast(response, *toast);
  web::PageResult result;
  result.answer = std::move(response);
  return result;
}

class CalendarPage {
public:
  explicit CalendarPage(operations::Mutations* mutations) : mutations_(mutations) {}

  web::PageResult get(const web::PageRequest& page) {
    const web::Parameters& parameters = page.request.parameters;
    const std::string month = monthOf(page, parameterOf(parameters, "month"));
    const CalendarFilters filters = filtersOf(parameters);
    const std::string_view day = parameterOf(parameters, "day");
    if (parameterOf(parameters, "sheet") == "1" && isValidDate(day))
      return fragment(daySheet(page, day, filters), std::nullopt);
    web::PageResult result;
    result.content = monthContent(page, month, filters);
    if (page.request.header("HX-Request").has_value())
      return fragment(result.content.markup(), std::nullopt);
    return result;
  }

  web::PageResult post(const web::PageRequest& page) {
    const web::Parameters fields = web::parseQuery(page.request.body);
    const std::string month = monthOf(page, parameterOf(fields, "month"));
    const CalendarFilters filters = filtersOf(fields);
    std::optional<web::Toast> toast;
    if (parameterOf(fields, "intent") == "move")
      toast = move(page, parameterOf(fields, "id"), parameterOf(fields, "date"));
    return fragment(monthContent(page, month, filters).markup(), toast);
  }

private:
  const display::CurrencyConverter& converterFor(const operations::FinanceData& data) {
    // The converter reads every transaction for the rate timeline: built once per household.
    if (!converter_ || converterOf_ != data.document()) {
      converterOf_ = data.document();
      converter_ = std::make_unique<display::CurrencyConverter>(display::householdMoneyOf(
          converterOf_ ? static_cast<const json::Value&>(*converterOf_) : json::emptyObject()));
    }
    return *converter_;
  }

  const FilterChoices& choicesFor(const operations::FinanceData& data) {
    if (!choices_ || choicesOf_ != data.document()) {
      choicesOf_ = data.document();
      choices_ = std::make_unique<FilterChoices>(filterChoices(data));
    }
    return *choices_;
  }

  static std::string monthOf(const web::PageRequest& page, std::string_view asked) {
    display::DisplayState& display = page.services.display;
    if (isValidMonth(asked)) return std::string(asked);
    const std::string& selected = display.selectedMonth();
    return isValidMonth(selected) ? selected : localMonth();
  }

  web::Html monthContent(const web::PageRequest& page, const std::string& month,
                         const CalendarFilters& filters) {
    const operations::FinanceData data = page.services.household.data();
    const display::CurrencyConverter& converter = converterFor(data);
    const std::string today = localToday();
    const MonthGrid grid = monthGrid(data, converter, month, today, filters);
    const CalendarInputs inputs{data,
                                converter,
                                grid,
                                filters,
                                choicesFor(data),
                                today,
                                page.services.display.masking() == display::Masking::On};
    return page.services.templates.render(kPageTemplate, calendarView(inputs));
  }

  std::string daySheet(const web::PageRequest& page, std::string_view date,
                       const CalendarFilters& filters) {
    const operations::FinanceData data = page.services.household.data();
    const display::CurrencyConverter& converter = converterFor(data);
    const std::string today = localToday();
    const MonthGrid grid = monthGrid(data, converter, quorrel::monthOf(date), today, filters);
    const CalendarInputs inputs{data,
                                converter,
                                grid,
                                filters,
                                choicesFor(data),
                                today,
                                page.services.display.masking() == display::Masking::On};
    for (const CalendarDay& day : grid.days)
      if (day.date == date)
        return page.services.templates.render(kDayTemplate, daySheetView(inputs, day)).markup();
    return {};
  }

  // Re-dates a transaction with its fields as they are. A move to the day it is on sends
  // nothing; a failure leaves it where it was and says why.
  std::optional<web::Toast> move(const web::PageRequest& page, std::string_view id,
                                 std::string_view date) {
    const operations::FinanceData data = page.services.household.data();
    const json::Value* entry = transactionById(data.transactions(), id);
    if (!entry || !isValidDate(date))
      return web::Toast{web::ToastTone::Error, "Could not reschedule."};
    if (json::stringMember(*entry, "date").substr(0, 10) == date) return std::nullopt;
    if (!mutations_) throw std::logic_error("The calendar was made without mutations.");
    json::Document payload(rapidjson::kObjectType);
    auto& allocator = payload.GetAllocator();
    for (const auto& member : entry->GetObject()) {
      const std::string_view name = json::asStringView(member.name);
      if (name == "createdAt" || name == "updatedAt") continue;
      json::setMember(payload, name, json::deepCopy(member.value, allocator), allocator);
    }
    json::setMember(payload, "op", "update", allocator);
    json::setMember(payload, "date", date, allocator);
    operations::MutationOutcome outcome = mutations_->postMutation("/api/transactions", payload);
    if (outcome.ok) return std::nullopt;
    return web::Toast{web::ToastTone::Error, outcome.error.message.empty()
                                                 ? std::string("Could not reschedule.")
                                                 : outcome.error.message};
  }

  operations::Mutations* mutations_;
  std::shared_ptr<const json::Document> converterOf_;
  std::unique_ptr<display::CurrencyConverter> converter_;
  std::shared_ptr<const json::Document> choicesOf_;
  std::unique_ptr<FilterChoices> choices_;
};

} // namespace

void registerCalendarPage(web::AppClient& client) {
  auto page = std::make_shared<CalendarPage>(&client.mutations());
  client.setPage("/calendar",
                 [page](const web::PageRequest& request) { return page->get(request); });
  client.setPageAction("/calendar",
                       [page](const web::PageRequest& request) { return page->post(request); });
}

web::PageHandler calendarPageReader() {
  auto page = std::make_shared<CalendarPage>(nullptr);
  return [page](const web::PageRequest& request) { return page->get(request); };
}

} // namespace quorrel::calendar
