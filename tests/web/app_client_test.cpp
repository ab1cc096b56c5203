// Routing through the client: redirects, the guard, layouts and titles, the error page, methods.
#include "client/core/preferences/display_state.h"
#include "tests/web/web_fixture.h"

#include <regex>
#include <stdexcept>

namespace quorrel::web::testing {
namespace {

using RoutingTest = WebClientTest;

// Sends requests straight to the web client and checks status, headers and HTML. Redirects and
// unknown paths are answered before the route guard is asked; a page passes the guard, is built,
// and is then wrapped in its layout, while an exception from it becomes the error page. Tests
// change the fixture's client in place by swapping a page, setting a guard or choosing a theme,
// and later requests in the same test see the change.
TEST_F(RoutingTest, RedirectsAnswerWithTheirStatusAndTarget) {
  struct Case {
    std::string_view target;
    int status;
    std::string_view location;
  };
  // 307 is a temporary redirect, 308 a permanent one that browsers may remember. For the last
  // group, `/%2F%2Fevil.com/` decodes to `///evil.com/`; the leading slashes fold into one and the
  // trailing one goes, leaving `/evil.com`. In `///evil.com//?next=1` both trailing slashes go and
  // the query stays.
  const Case cases[] = {
      {"/goals", 307, "/planning"},
      {"/portfolio", 308, "/accounts?tab=portfolio"},
      {"/recap", 308, "/analysis"},
      {"/review", 308, "/accounts"},
      // The entry routes open the household on this device.
      {"/start", 307, "/"},
      {"/start/new", 307, "/"},
      {"/login", 307, "/"},
      {"/signup", 307, "/"},
      // A trailing slash goes, the query stays.
      {"/calendar/", 308, "/calendar"},
      {"/accounts/?tab=portfolio", 308, "/accounts?tab=portfolio"},
      {"/welcome/", 308, "/welcome"},
      // Never to another host: leading slashes fold into one.
      {"//evil.com/", 308, "/evil.com"},
      {"///evil.com//?next=1", 308, "/evil.com?next=1"},
      {"/%2F%2Fevil.com/", 308, "/evil.com"},
      {"//", 308, "/"},
  };
  for (const Case& redirect : cases) {
    const Response response = get(redirect.target);
    EXPECT_EQ(response.status, redirect.status) << redirect.target;
    EXPECT_EQ(response.header("Location").value_or(""), redirect.location) << redirect.target;
  }
}

// Tests the response builder by itself, whatever path it is given. Browsers read both `//host` and
// `/\host` as another host, so a leading run of slashes and backslashes becomes one slash: `/\/\`
// ends as `/`.
TEST(Redirects, ALocationABrowserWouldReadAsAnotherHostKeepsOnlyItsPath) {
  const std::pair<std::string, std::string> cases[] = {{"//evil.com/x", "/evil.com/x"},
                                                       {"/\\evil.com", "/evil.com"},
                                                       {"/\\/\\", "/"},
                                                       {"/accounts", "/accounts"},
                                                       {"/", "/"}};
  for (const auto& [given, kept] : cases)
    EXPECT_EQ(redirectResponse(307, given).header("Location").value_or(""), kept) << given;
}

TEST_F(RoutingTest, UnknownPathsAnswerTheNotFoundPageInsideTheChrome) {
  // Two of these lie below real pages, so a route must match the whole path and not just its
  // beginning.
  for (std::string_view target : {"/nowhere", "/welcome/a/b", "/calendar/2026", "/api"}) {
    const Response response = get(target);
    EXPECT_EQ(response.status, 404) << target;
    EXPECT_EQ(response.header("Content-Type").value_or(""), kHtmlType);
    EXPECT_NE(response.body.find(R"(<p class="error-status">404</p>)"), std::string::npos);
    EXPECT_NE(response.body.find("Page not found"), std::string::npos);
    EXPECT_NE(response.body.find(R"(<a class="button primary" href="/">Back to dashboard</a>)"),
              std::string::npos);
    // A missing page is no failure of the program, so unlike the 500 page it offers no report and
    // carries no id.
    EXPECT_EQ(response.body.find("Report this problem"), std::string::npos);
    EXPECT_EQ(response.body.find("Error ID"), std::string::npos);
  }
  EXPECT_NE(get("/nowhere").body.find(R"(<nav class="sidebar")"), std::string::npos);
}

TEST_F(RoutingTest, APageThatFailsIsLoggedAndAnswersTheErrorPageWithAnId) {
  // Replaces the calendar page with one that throws, to reach the client's own handling of
  // exceptions.
  client().setPage("/calendar", [](const PageRequest&) -> PageResult {
    throw std::runtime_error("the calendar broke");
  });
  ::testing::internal::CaptureStderr();
  const Response response = get("/calendar");
  const std::string log = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(response.status, 500);
  EXPECT_NE(response.body.find(R"(<p class="error-status">500</p>)"), std::string::npos);
  EXPECT_NE(response.body.find("Something went wrong"), std::string::npos);
  EXPECT_NE(response.body.find("This page could not be shown."), std::string::npos);
  EXPECT_NE(response.body.find("Report this problem"), std::string::npos);
  EXPECT_NE(response.body.find("Back to dashboard"), std::string::npos);
  std::smatch id;
  // Asserted because the captured id, eight hexadecimal digits, is used to build the log line
  // expected next.
  ASSERT_TRUE(std::regex_search(response.body, id,
                                std::regex(R"(<code class="selectable">([0-9a-f]{8})</code>)")));
  // The same id stands on the page and in the log, so a reported problem can be matched to its
  // cause.
  EXPECT_NE(log.find("[web] GET /calendar failed (error " + id[1].str() + "): the calendar broke"),
            std::string::npos)
      << log;
  // The failure says nothing of its cause to the page.
  EXPECT_EQ(response.body.find("the calendar broke"), std::string::npos);
}

TEST_F(RoutingTest, TheGuardIsAskedForPagesOnlyAndItsRedirectIsA307) {
  std::vector<std::string> asked;
  // The guard gets the path together with its query. A returned address becomes the redirect's
  // target; no value lets the page be drawn.
  client().setRouteGuard([&](std::string_view address) -> std::optional<std::string> {
    asked.emplace_back(address);
    if (address.starts_with("/calendar")) return "/welcome/personal";
    return std::nullopt;
  });
  const Response refused = get("/calendar?month=2026-12");
  EXPECT_EQ(refused.status, 307);
  EXPECT_EQ(refused.header("Location").value_or(""), "/welcome/personal");
  EXPECT_EQ(get("/settings").status, 200);
  // Redirects, unknown paths and mutations are not pages.
  get("/goals");
  get("/nowhere");
  post("/api/settings", R"({"nickname":"Sam"})");
  // Comparing the whole list shows that the guard was asked once for each page, in order, and for
  // nothing else.
  EXPECT_EQ(asked, (std::vector<std::string>{"/calendar?month=2026-12", "/settings"}));
}

TEST_F(RoutingTest, EachRouteIsDrawnInItsLayoutWithItsTitle) {
  struct Case {
    std::string_view target;
    std::string_view layout;
    std::string_view title;
  };
  // The order matters: the wizard rows need a household that is not set up, and any row placed
  // after them would run against that fresh household.
  const Case cases[] = {
      {"/", "chrome", "Quorrel"},
      {"/calendar", "chrome", "Calendar · Quorrel"},
      {"/find", "chrome", "Transactions · Quorrel"},
      {"/settings/migrate", "chrome", "Settings · Quorrel"},
      {"/connect", "chrome", "Connect · Quorrel"},
      {"/privacy", "public", "Privacy · Quorrel"},
      {"/recover", "public", "Reset password · Quorrel"},
      {"/auth/confirmed", "public", "Quorrel"},
      {"/delete-account", "public", "Quorrel"},
      // Last: the wizard's pages are drawn only while set-up is unfinished.
      {"/welcome/start", "alone", "Quorrel"},
      {"/welcome/new", "alone", "Quorrel"},
  };
  bool inWizard = false;
  for (const Case& route : cases) {
    // Starts afresh once, at the first wizard row; the rows after it share that household.
    if (route.target.starts_with("/welcome") && !inWizard) {
      restartFresh();
      inWizard = true;
    }
    const Response response = get(route.target);
    EXPECT_EQ(response.status, 200) << route.target;
    // Keeps the browser from storing pages that show the household's data.
    EXPECT_EQ(response.header("Cache-Control").value_or(""), "no-store");
    const std::string& html = response.body;
    EXPECT_NE(html.find("<title>" + std::string(route.title) + "</title>"), std::string::npos)
        << route.target;
    EXPECT_NE(html.find(R"(<body class="layout-)" + std::string(route.layout) + "\">"),
              std::string::npos)
        << route.target;
    // Compares two truth values, so a sidebar missing from the chrome fails just as one appearing
    // elsewhere does.
    EXPECT_EQ(html.find(R"(<nav class="sidebar")") != std::string::npos, route.layout == "chrome")
        << route.target;
    const bool footer = html.find(R"(<footer class="public-footer">)") != std::string::npos;
    EXPECT_EQ(footer, route.layout == "public") << route.target;
    if (footer) {
      EXPECT_NE(html.find(R"(<a href="/privacy">Privacy</a><a href="/terms">Terms</a>)"),
                std::string::npos);
    }
  }
}

TEST_F(RoutingTest, PagesNotBuiltYetSayTheyAreComingInsideTheChrome) {
  const std::string html = get("/connect").body;
  EXPECT_NE(html.find(R"(<h1 class="page-title" id="page-title">Connect</h1>)"), std::string::npos);
  EXPECT_NE(html.find("This page is coming soon."), std::string::npos);
  // The apostrophe is expected in its escaped form, since the text stands inside an HTML
  // attribute.
  EXPECT_NE(html.find(R"(<meta name="description" content="Connect this browser to your )"
                      R"(household&#39;s cloud account.">)"),
            std::string::npos);
  EXPECT_NE(html.find(R"(<nav)"), std::string::npos);
  // No chrome entry is the current page: this page has none of its own.
  EXPECT_EQ(occurrences(html, R"(aria-current="page")"), 0u);
}

TEST_F(RoutingTest, TheDocumentLoadsHtmxAndThePageModulesUnderAStrictConfiguration) {
  const std::string html = get("/").body;
  EXPECT_NE(html.find(R"(<script src="/vendor/htmx.min.js" defer></script>)"), std::string::npos);
  EXPECT_NE(html.find(R"(<script type="module" src="/toasts.js"></script>)"), std::string::npos);
  // These htmx settings switch off the features that need `eval`, the style element htmx would add
  // to the page, and the running of script tags in swapped-in content, all of which a strict
  // content policy would block.
  EXPECT_NE(html.find(R"("allowEval":false)"), std::string::npos);
  EXPECT_NE(html.find(R"("includeIndicatorStyles":false)"), std::string::npos);
  EXPECT_NE(html.find(R"("allowScriptTags":false)"), std::string::npos);
  EXPECT_NE(html.find(R"(<section class="toasts" id="toasts")"), std::string::npos);
  EXPECT_NE(html.find(R"(<span class="brand-name" id="product-name">Quorrel</span>)"),
            std::string::npos);
  EXPECT_NE(html.find(R"(<p class="version" id="version">Version 1.2.3</p>)"), std::string::npos);
}

TEST_F(RoutingTest, WrongMethodsAreRefusedWithWhatIsAllowed) {
  // `/connect` is a page and can only be read, while `/api/transactions` only takes changes, so
  // each names the other's method as refused. HTTP requires a 405 answer to carry the `Allow`
  // header.
  Request postPage = requestFor("POST", "/connect");
  const Response page = client().handle(postPage);
  EXPECT_EQ(page.status, 405);
  EXPECT_EQ(page.header("Allow").value_or(""), "GET, HEAD");
  const Response api = get("/api/transactions");
  EXPECT_EQ(api.status, 405);
  EXPECT_EQ(api.header("Allow").value_or(""), "POST");
}

TEST_F(RoutingTest, TheHouseholdThemeSetsTheDocumentTheme) {
  // Without a chosen theme the attribute is left out altogether, not written with a default.
  EXPECT_EQ(get("/").body.find("data-theme="), std::string::npos);
  // Set on the running client: the next request must show it without a restart.
  client().services().display.setTheme(display::Theme::Dark);
  EXPECT_NE(get("/").body.find(R"(<html lang="en" class="no-script" data-theme="dark">)"),
            std::string::npos);
}

} // namespace
} // namespace quorrel::web::testing
