// Routing a request to its redirect, page or mutation, and framing what the page draws.
#include "client/web/app_client.h"

#include "client/core/operations/dispatcher.h"
#include "client/core/operations/mutation_hooks.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/person_settings.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/core/storage/device_storage.h"
#include "client/web/coming_soon.h"
#include "client/web/error_page.h"
#include "client/web/page_frame.h"
#include "client/web/route_table.h"
#include "client/web/template_renderer.h"

#include <iostream>
#include <map>

namespace quorrel::web {

// Answers a request by matching its address to a route and then redirecting, running a mutation,
// or drawing a page inside the common frame. The state ties together the storage, the household
// that pages and mutations share, and the handlers registered by route. The household is brought
// up to date from storage before a handler or mutation runs. Members are constructed in
// declaration order and later ones are built from earlier ones, so that order must be kept. An
// exception during handling becomes a 500 page whose error ID is also logged.
struct AppClient::State {
  State(const std::filesystem::path& dataDirectory, const platform::AssetTable& assets,
        ClientIdentity identity)
      : identity(std::move(identity)), storage(dataDirectory), dispatcher(storage),
        mutations(dispatcher, storage.documents(), household, activity, sync),
        display(storage.localStorage()), templates(assets),
        endpoint(mutations, household), services{household, display, templates} {}

  ClientIdentity identity;
  storage::DeviceStorage storage;
  operations::Dispatcher dispatcher;
  operations::SharedHousehold household;
  operations::NoActivityLog activity;
  operations::NoSync sync;
  operations::Mutations mutations;
  display::DisplayState display;
  TemplateRenderer templates;
  MutationEndpoint endpoint;
  PageServices services;
  std::map<std::string, PageHandler, std::less<>> pages;
  std::map<std::string, PageHandler, std::less<>> actions;
  RouteGuard guard;

  // Reads the theme anew on each call, so a change shows in the next page framed. Without a theme
  // attribute the setting stays empty.
  FrameSettings frame() const {
    FrameSettings settings{identity.productName, identity.version, std::nullopt};
    if (const auto theme = display::themeAttribute(display.theme()))
      settings.theme = std::string(*theme);
    return settings;
  }
};

AppClient::AppClient(const std::filesystem::path& dataDirectory, const platform::AssetTable& assets,
                     ClientIdentity identity)
    : state_(std::make_unique<State>(dataDirectory, assets, std::move(identity))) {}

// Defined here because destroying the unique_ptr needs the complete State type.
AppClient::~AppClient() = default;

// The key must be the route as matchRoute reports it, since that is what the lookup uses.
// Registering a route again replaces its handler.
void AppClient::setPage(std::string route, PageHandler handler) {
  state_->pages.insert_or_assign(std::move(route), std::move(handler));
}

// Kept apart from the pages so that one route can have a handler for drawing and another for POST.
void AppClient::setPageAction(std::string route, PageHandler handler) {
  state_->actions.insert_or_assign(std::move(route), std::move(handler));
}

void AppClient::setRouteGuard(RouteGuard guard) {
  state_->guard = std::move(guard);
}

void AppClient::setMutationGuard(MutationGuard guard) {
  state_->endpoint.setGuard(std::move(guard));
}

PageServices& AppClient::services() {
  return state_->services;
}

storage::DeviceStorage& AppClient::storage() {
  return state_->storage;
}

operations::Mutations& AppClient::mutations() {
  return state_->mutations;
}

void AppClient::refreshHousehold() {
  // The live document: holding it never makes the next change copy the household.
  std::shared_ptr<const json::Document> stored = state_->storage.documents().loadLive();
  // Compares the document's identity, not its contents: while storage returns the same object, the
  // household is kept and the conversion is skipped.
  if (stored != state_->household.data().document())
    state_->household.fill(
        operations::toFinanceData(std::move(stored), operations::currentUserKey()));
}

// Falls back to plain text with the same status when the templates or the frame throw. This
// matters because failedPage calls it from the catch blocks of `handle`, whose own try no longer
// covers it.
Response AppClient::errorPage(const Request& request, const PageError& error) {
  try {
    const Html content = errorPageContent(state_->templates, error);
    return htmlResponse(
        error.status,
        framePage(state_->templates, request.path, content, state_->frame()).markup());
  } catch (const std::exception& failure) {
    std::cerr << "[web] the error page of " << request.path << " failed: " << failure.what()
              << "\n";
    return textResponse(error.status, errorTitle(error.status) + "\n");
  }
}

Response AppClient::answerPage(const std::string& route, const Request& request) {
  // A known route with no registered handler falls through to the coming-soon page, still inside
  // the frame.
  if (const auto page = state_->pages.find(route); page != state_->pages.end())
    return answerHandler(page->second, route, request);
  refreshHousehold();
  PageResult result;
  result.content = comingSoonContent(state_->templates, request.path);
  return htmlResponse(
      result.status,
      framePage(state_->templates, request.path, result.content, state_->frame()).markup());
}

Response AppClient::answerHandler(const PageHandler& handler, const std::string& route,
                                  const Request& request) {
  // Must come before the handler, which reads the household through the services.
  refreshHousehold();
  const PageRequest pageRequest{request, route, state_->services};
  PageResult result = handler(pageRequest);
  // A handler that sets a complete answer, such as a redirect, bypasses the frame; its content and
  // status are then ignored.
  if (result.answer) return std::move(*result.answer);
  // The frame settings are read after the handler has run, so a theme it changed already applies
  // to this response.
  return htmlResponse(
      result.status,
      framePage(state_->templates, request.path, result.content, state_->frame()).markup());
}

// The reason goes to the log alone, while the page shows the ID, which lets a reported problem be
// matched to its log line.
Response AppClient::failedPage(const Request& request, std::string_view reason) {
  const std::string errorId = newErrorId();
  std::cerr << "[web] " << request.method << " " << request.path << " failed (error " << errorId
            << "): " << reason << "\n";
  return errorPage(request, {500,
                             "This page could not be shown. Try again, or report the problem "
                             "with the error ID below.",
                             errorId});
}

Response AppClient::handle(const Request& request) {
  try {
    const RouteMatch match = matchRoute(request.path, request.query);
    switch (match.kind) {
    case RouteKind::Redirect:
      return redirectResponse(match.status, match.location);
    // Mutations return from within the switch, so the route guard below is not consulted for them;
    // the endpoint has a guard of its own, set through setMutationGuard.
    case RouteKind::Mutation:
      if (request.method != "POST") return methodNotAllowed("POST");
      // What the mutation's message reads from the household must be what is stored now.
      refreshHousehold();
      return state_->endpoint.post(match.resource, request);
    case RouteKind::Unknown:
      return errorPage(request, {404, "", ""});
    case RouteKind::Page:
      break;
    }
    const auto action = state_->actions.find(match.route);
    // A POST counts as an action only where one is registered. On other page routes it gets the
    // method-not-allowed answer, which lists POST just for routes that have an action.
    const bool isAction = request.method == "POST" && action != state_->actions.end();
    if (!request.isPageMethod() && !isAction)
      return methodNotAllowed(action != state_->actions.end() ? "GET, HEAD, POST" : "GET, HEAD");
    if (state_->guard) {
      // The guard sees the address with its query: path `/welcome` and query `a=1` become
      // `/welcome?a=1`.
      const std::string address =
          request.query.empty() ? request.path : request.path + "?" + request.query;
      // Asked before any handler runs, so a redirected request changes nothing through its action.
      // A 307 keeps the method, so a POST is sent again as a POST to the target.
      if (std::optional<std::string> target = state_->guard(address))
        return redirectResponse(307, std::move(*target));
    }
    if (isAction) return answerHandler(action->second, match.route, request);
    return answerPage(match.route, request);
  } catch (const std::exception& failure) {
    return failedPage(request, failure.what());
  } catch (...) {
    return failedPage(request, "an exception that is not a std::exception");
  }
}

} // namespace quorrel::web
