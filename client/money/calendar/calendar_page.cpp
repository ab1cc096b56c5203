// Answering /calendar: reading the month, view and filters from the address, drawing the grid,
// the agenda or a day's sheet, and running what the page asks (re-dating a dragged entry,
// deleting one, skipping or marking an occurrence).
#include "client/money/calendar/calendar_page.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/home/display/currency_conversion.h"
#include "client/money/calendar/calendar_view.h"
#include "client/money/calendar/figures/date_index.h"
#include "client/money/calendar/figures/day_actions.h"
#include "client/money/calendar/figures/scheduled_panel.h"
#include "client/web/app_client.h"
#include "client/web/mutation_messages.h"
#include "client/web/template_renderer.h"
#include "client/web/toasts.h"
#include "client/web/url_encoding.h"

#include <memory>
#include <stdexcept>

namespace quorrel::calendar {
namespace {

// Serves the calendar's GET and POST requests from one CalendarPage object. A request first
// becomes a CalendarAddress with a month filled in, then the household's data is turned into a
// month grid, and the view functions turn that grid into template data. A POST runs its intent
// before drawing, so the markup is made from the household data as read after the change. The
// costly work over the whole history sits in a HouseholdIndex that is reused across requests for
// as long as the household document stays the same one.
constexpr std::string_view kPageTemplate = "money/calendar/calendar_page.html";
constexpr std::string_view kDayTemplate = "money/calendar/calendar_day.html";
constexpr std::string_view kAddTemplate = "money/calendar/calendar_add.html";

std::string_view parameterOf(const web::Parameters& parameters, std::string_view name) {
  for (const auto& [key, value] : parameters)
    if (key == name) return value;
  return {};
}

// The result points into the given array, so the data behind it must stay alive while the pointer
// is used. An empty id is refused up front, because it would otherwise match an entry whose id
// reads as empty.
const json::Value* transactionById(const json::Value& transactions, std::string_view id) {
  if (id.empty()) return nullptr;
  for (const json::Value& entry : transactions.GetArray())
    if (json::stringMember(entry, "id") == id) return &entry;
  return nullptr;
}

// Wraps bare markup as a complete 200 answer in result.answer, where a full page goes into
// result.content instead. The toast travels on the same response.
web::PageResult fragment(std::string markup, const std::optional<web::Toast>& toast) {
  web::Response response = web::htmlResponse(200, std::move(markup));
  if (toast) web::attachToast(response, *toast);
  web::PageResult result;
  result.answer = std::move(response);
  return result;
}

// The message that came with the failure wins; the fallback is used when it is empty.
web::Toast errorToast(const operations::MutationOutcome& outcome, std::string_view fallback) {
  return {web::ToastTone::Error,
          outcome.error.message.empty() ? std::string(fallback) : outcome.error.message};
}

// What reading a month needs from the whole history: worked out once per household version.
struct HouseholdIndex {
  // Kept as the key of the cache and compared by pointer. Holding a share of it also keeps the
  // document alive, so a later document cannot turn up at the same address and pass for this one.
  std::shared_ptr<const json::Document> document;
  // Null until the first build, which is how indexFor tells an index that was never filled from
  // one built for a null document.
  std::unique_ptr<display::CurrencyConverter> converter;
  std::unique_ptr<DateIndex> dates;
  FilterChoices choices;
};

enum class Drawing { Page, Fragment };

class CalendarPage {
public:
  // The pointer is not owned and must outlive the page. Null makes a page that can draw but not
  // change anything.
  explicit CalendarPage(operations::Mutations* mutations) : mutations_(mutations) {}

  web::PageResult get(const web::PageRequest& page) {
    const web::Parameters& parameters = page.request.parameters;
    const CalendarAddress address = addressFor(page);
    // The day is tried before the add date. If neither is a valid date, the request falls through
    // and gets the month.
    if (parameterOf(parameters, "sheet") == "1") {
      const std::string_view day = parameterOf(parameters, "day");
      if (isValidDate(day)) return fragment(daySheet(page, address, day), std::nullopt);
      const std::string_view add = parameterOf(parameters, "add");
      if (isValidDate(add)) return fragment(addSheet(page, address, add), std::nullopt);
    }
    web::PageResult result;
    // The month is drawn the same way for both kinds of request; a request with the HX-Request
    // header gets its markup alone as a fragment.
    result.content = monthContent(page, address, false);
    if (page.request.header("HX-Request").has_value())
      return fragment(result.content.markup(), std::nullopt);
    return result;
  }

  // Runs the intent first and draws afterwards. A refused change still answers with the calendar
  // as it stands, together with the error toast.
  web::PageResult post(const web::PageRequest& page) {
    const web::Parameters fields = web::parseQuery(page.request.body);
    CalendarAddress address = addressFor(page);
    // The drag posts its month and filters in the body.
    if (parameterOf(page.request.parameters, "month").empty()) {
      const CalendarAddress posted = addressOf(fields);
      // The posted address replaces the one from the query as a whole; the two are not merged
      // field by field.
      if (!posted.month.empty()) address = posted;
      if (address.month.empty()) address.month = monthFor(page, {});
    }
    const std::string_view intent = parameterOf(fields, "intent");
    // Stays empty for an unknown intent, which then just redraws the month.
    std::optional<web::Toast> toast;
    if (intent == "move")
      toast = move(page, parameterOf(fields, "id"), parameterOf(fields, "date"));
    else if (intent == "delete")
      toast = remove(page, parameterOf(fields, "kind"), parameterOf(fields, "id"));
    else if (intent == "paid" || intent == "unpaid" || intent == "skip")
      toast = mark(page, intent, parameterOf(fields, "billId"), parameterOf(fields, "date"));
    const std::string_view day = parameterOf(fields, "day");
    // With a valid day the answer holds two pieces, the sheet and then the month flagged as out of
    // band, so that both reflect the change.
    if (isValidDate(day))
      return fragment(daySheet(page, address, day) + monthContent(page, address, true).markup(),
                      toast);
    return fragment(monthContent(page, address, false).markup(), toast);
  }

private:
  // Returns a reference to the member, not a copy. A later call with another document replaces
  // what it refers to, so callers finish with it before the next call.
  const HouseholdIndex& indexFor(const operations::FinanceData& data) {
    if (index_.converter && index_.document == data.document()) return index_;
    // Built aside and moved in at the end: if a step throws, the previous index is still whole and
    // still matches its own document.
    HouseholdIndex fresh;
    fresh.document = data.document();
    // The converter reads every transaction for the rate timeline.
    fresh.converter = std::make_unique<display::CurrencyConverter>(display::householdMoneyOf(
        fresh.document ? static_cast<const json::Value&>(*fresh.document) : json::emptyObject()));
    fresh.dates = std::make_unique<DateIndex>(data);
    fresh.choices = filterChoices(data);
    index_ = std::move(fresh);
    return index_;
  }

  // Falls back in order: the month asked for, the month selected on the display, then the current
  // local month.
  static std::string monthFor(const web::PageRequest& page, std::string_view asked) {
    if (isValidMonth(asked)) return std::string(asked);
    const std::string& selected = page.services.display.selectedMonth();
    return isValidMonth(selected) ? selected : localMonth();
  }

  // The address of the request, with its month filled in. An address that opens or closes the
  // scheduled panel is remembered on the device, so the next visit shows it the same way.
  CalendarAddress addressFor(const web::PageRequest& page) {
    CalendarAddress address = addressOf(page.request.parameters);
    address.month = monthFor(page, address.month);
    // A phone has no room for chips: it always shows the heat map.
    if (address.view == CalendarView::Chips &&
        page.services.display.device().deviceClass == display::DeviceClass::Phone)
      address.view = CalendarView::HeatMap;
    // Stores the panel state only if it differs from the remembered one, and never for a page made
    // without mutations, so that reading through such a page leaves the preferences alone.
    if (address.railOpen && mutations_ &&
        *address.railOpen != page.services.display.calendarRailOpen())
      page.services.display.setCalendarRailOpen(*address.railOpen);
    return address;
  }

  // Everything one drawing needs, held together so that the data lives as long as the grid and the
  // inputs made from it.
  struct Drawn {
    operations::FinanceData data;
    const HouseholdIndex& index;
    MonthGrid grid;
    std::string today;
  };

  Drawn drawn(const web::PageRequest& page, std::string_view month,
              const CalendarFilters& filters) {
    operations::FinanceData data = page.services.household.data();
    // The index must be ready before the grid, which uses its dates and its converter.
    const HouseholdIndex& index = indexFor(data);
    std::string today = localToday();
    MonthGrid grid = monthGrid(data, *index.dates, *index.converter, month, today, filters);
    // The data is moved only here, after the index and the grid have read it.
    return {std::move(data), index, std::move(grid), std::move(today)};
  }

  // The panel state in the address wins; the remembered one applies when the address does not
  // mention it.
  CalendarInputs inputsOf(const web::PageRequest& page, const Drawn& month,
                          const CalendarAddress& address) const {
    return {month.data,
            *month.index.converter,
            month.grid,
            address,
            month.index.choices,
            month.today,
            page.services.display.masking() == display::Masking::On,
            address.railOpen.value_or(page.services.display.calendarRailOpen())};
  }

  web::Html monthContent(const web::PageRequest& page, const CalendarAddress& address,
                         bool outOfBand) {
    const Drawn month = drawn(page, address.month, address.filters);
    CalendarInputs inputs = inputsOf(page, month, address);
    // Declared outside the condition because the inputs keep its address, and calendarView reads
    // through that pointer later.
    std::vector<bills::Occurrence> scheduled;
    // A closed panel leaves the pointer null and spares the work of listing the items.
    if (inputs.railOpen) {
      scheduled = scheduledItems(month.data, month.today, address.scheduled, address.filters);
      inputs.scheduled = &scheduled;
    }
    web::ViewData view = calendarView(inputs);
    view.set("oob", outOfBand);
    return page.services.templates.render(kPageTemplate, view);
  }

  // Draws the grid for the month of the day itself, not the month of the address, so a day shown
  // from a neighbouring month can be opened too. The address still goes along for the links and
  // the filters.
  std::string daySheet(const web::PageRequest& page, const CalendarAddress& address,
                       std::string_view date) {
    const Drawn month = drawn(page, quorrel::monthOf(date), address.filters);
    const CalendarInputs inputs = inputsOf(page, month, address);
    for (const CalendarDay& day : month.grid.days)
      if (day.date == date)
        return page.services.templates.render(kDayTemplate, daySheetView(inputs, day)).markup();
    return {};
  }

  std::string addSheet(const web::PageRequest& page, const CalendarAddress& address,
                       std::string_view date) {
    const operations::FinanceData data = page.services.household.data();
    const HouseholdIndex& index = indexFor(data);
    // Left empty on purpose of speed: addSheetView reads the converter and the date, so no month
    // has to be worked out.
    const MonthGrid grid;
    const CalendarInputs inputs{data,          *index.converter, grid,  address,
                                index.choices, localToday(),     false, false};
    return page.services.templates.render(kAddTemplate, addSheetView(inputs, date)).markup();
  }

  // The way to reach the mutations from the actions. It throws if an action runs on a page made
  // without them; nothing on the GET path calls it.
  operations::Mutations& mutations() {
    if (!mutations_) throw std::logic_error("The calendar was made without mutations.");
    return *mutations_;
  }

  // Posts an operation and turns its outcome into a toast: the error on failure, the given message
  // on success, else the one successMessage finds for the resource. If there is none, the success
  // is silent.
  std::optional<web::Toast> run(const Operation& operation, std::string_view failure,
                                std::optional<std::string> message = std::nullopt) {
    // Takes the last segment of the path: "/api/transactions" gives "transactions". Without a
    // slash, npos + 1 wraps to 0 and the whole path is taken.
    const std::string resource = operation.path.substr(operation.path.rfind('/') + 1);
    operations::MutationOutcome outcome =
        mutations().postMutation(operation.path, operation.payload);
    if (!outcome.ok) return errorToast(outcome, failure);
    if (!message) message = web::successMessage(resource, operation.payload, outcome.result);
    if (!message) return std::nullopt;
    return web::Toast{web::ToastTone::Success, *message};
  }

  // Re-dates a transaction with its fields as they are. A move to the day it is on sends
  // nothing; a failure leaves it where it was and says why.
  std::optional<web::Toast> move(const web::PageRequest& page, std::string_view id,
                                 std::string_view date) {
    // Held until the payload is built, because entry points into it.
    const operations::FinanceData data = page.services.household.data();
    const json::Value* entry = transactionById(data.transactions(), id);
    if (!entry || !isValidDate(date))
      return web::Toast{web::ToastTone::Error, "Could not reschedule."};
    // Compares the first ten characters, so a stored "2025-03-14T09:30" counts as being on
    // 2025-03-14.
    if (json::stringMember(*entry, "date").substr(0, 10) == date) return std::nullopt;
    Operation operation;
    operation.path = "/api/transactions";
    auto& allocator = operation.payload.GetAllocator();
    for (const auto& member : entry->GetObject()) {
      const std::string_view name = json::asStringView(member.name);
      // The two timestamps are left out of the update; the other fields are sent back as stored.
      if (name == "createdAt" || name == "updatedAt") continue;
      json::setMember(operation.payload, name, json::deepCopy(member.value, allocator), allocator);
    }
    // These two come after the loop because the loop has also copied the stored date, and the new
    // one has to take its place.
    json::setMember(operation.payload, "op", "update", allocator);
    json::setMember(operation.payload, "date", date, allocator);
    operations::MutationOutcome outcome =
        mutations().postMutation(operation.path, operation.payload);
    if (outcome.ok) return std::nullopt;
    return errorToast(outcome, "Could not reschedule.");
  }

  std::optional<web::Toast> remove(const web::PageRequest&, std::string_view kind,
                                   std::string_view id) {
    // Bills are refused here along with unknown kinds, so the choice below has just two cases to
    // tell apart.
    if (id.empty() || (kind != "transaction" && kind != "transfer"))
      return web::Toast{web::ToastTone::Error, "Could not delete."};
    return run(
        deleteOperation(kind == "transfer" ? EventKind::Transfer : EventKind::Transaction, id),
        "Could not delete.");
  }

  std::optional<web::Toast> mark(const web::PageRequest&, std::string_view intent,
                                 std::string_view billId, std::string_view date) {
    if (billId.empty() || !isValidDate(date))
      return web::Toast{web::ToastTone::Error, "Could not update \u2014 reverted."};
    // Paid is the remaining case: post calls this for three intents only. A new intent there needs
    // its own branch here, or it would mark the bill paid.
    const OccurrenceMark mark = intent == "skip"     ? OccurrenceMark::Skipped
                                : intent == "unpaid" ? OccurrenceMark::Unpaid
                                                     : OccurrenceMark::Paid;
    // A skip brings its own message; for paid and unpaid the empty option leaves the wording to
    // run.
    return run(markOperation(billId, date, mark), "Could not update \u2014 reverted.",
               mark == OccurrenceMark::Skipped ? std::optional<std::string>("Occurrence skipped.")
                                               : std::nullopt);
  }

  operations::Mutations* mutations_;
  // Lives as long as the page object, and so serves GET and POST requests alike.
  HouseholdIndex index_;
};

} // namespace

void registerCalendarPage(web::AppClient& client) {
  // Both handlers capture the same pointer, which keeps the page alive for as long as either is
  // registered and lets them share one index.
  auto page = std::make_shared<CalendarPage>(&client.mutations());
  client.setPage("/calendar",
                 [page](const web::PageRequest& request) { return page->get(request); });
  client.setPageAction("/calendar",
                       [page](const web::PageRequest& request) { return page->post(request); });
}

// Each call makes a page of its own with a separate index, so the first request to it pays for
// building that index.
web::PageHandler calendarPageReader() {
  auto page = std::make_shared<CalendarPage>(nullptr);
  return [page](const web::PageRequest& request) { return page->get(request); };
}

} // namespace quorrel::calendar
