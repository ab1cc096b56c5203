// The dashboard page as the client draws it: greeting, tiles, hero choice, empty texts, a
// populated household's amounts, masking and the currency switch.
#include "client/core/preferences/display_state.h"
#include "client/web/app_client.h"
#include "tests/web/web_fixture.h"

#include <vector>

namespace quorrel::web::testing {
namespace {

// Drives the dashboard through the web client: a test stores settings, accounts and entries
// through the JSON endpoints, fetches the page and looks for exact pieces of its HTML. The
// expected greeting, month and due dates all rest on a clock standing at 15 December 2026.
class DashboardPageTest : public WebClientTest {
protected:
  // GoogleTest builds a new fixture object for each test, so both settings are stored before every
  // test body starts.
  DashboardPageTest() { mutate("/api/settings", R"({"setupComplete":true,"themeChosen":true})"); }

  // Creates an account and cuts its id out of the response text, from just after the first id
  // marker up to the next quote. A failed status does not stop the helper, so the body is printed
  // with it to show the reason.
  std::string accountId(std::string_view json) {
    const Response created = post("/api/accounts", json);
    EXPECT_EQ(created.status, 200) << created.body;
    const std::string marker = R"("id":")";
    const std::size_t at = created.body.find(marker) + marker.size();
    return created.body.substr(at, created.body.find('"', at) - at);
  }
};

// The tiles' names in the order the page draws them.
std::vector<std::string> tileOrder(const std::string& html) {
  std::vector<std::string> order;
  const std::string marker = R"(<article class="tile tile-)";
  // Searching again from at + 1 steps past the match just handled; from at itself the loop would
  // find the same tile for ever.
  for (std::size_t at = html.find(marker); at != std::string::npos;
       at = html.find(marker, at + 1)) {
    const std::size_t name = at + marker.size();
    // The name ends at a space or a quote because the hero tile has a further class after it: from
    // "tile tile-cash tile-hero" this takes "cash".
    order.push_back(html.substr(name, html.find_first_of(" \"", name) - name));
  }
  return order;
}

bool has(const std::string& html, std::string_view text) {
  return html.find(text) != std::string::npos;
}

TEST_F(DashboardPageTest, ANewHouseholdShowsTheGreetingThreeTilesAndTheEmptyTexts) {
  const Response page = get("/");
  ASSERT_EQ(page.status, 200);
  const std::string& html = page.body;
  EXPECT_TRUE(has(html, "<title>Quorrel</title>"));
  // 10:00 on 15 December: the morning set, day 349 of the year, 349 mod 16 = 13.
  EXPECT_TRUE(has(html, R"(<h1 class="greeting-text">Stretch, sip, and save</h1>)"));
  EXPECT_TRUE(has(html, R"(<p class="greeting-date">Tuesday, December 15</p>)"));
  EXPECT_TRUE(has(html, R"(style="color: #f59e0b")"));
  // With neither a query nor a stored choice, spending is the hero and comes first.
  EXPECT_EQ(tileOrder(html), (std::vector<std::string>{"spent", "cash", "worth"}));
  // A tile draws its sparkline even when there are no entries to plot.
  EXPECT_EQ(occurrences(html, R"(<svg class="sparkline")"), 3u);
  EXPECT_TRUE(has(html, "No transactions yet — add your first one above."));
  EXPECT_TRUE(has(html, R"(<p class="dash-empty-title">All caught up 🎉</p>)"));
  EXPECT_TRUE(
      has(html, R"(<a class="dash-empty-link" href="/bills">Nothing coming up this week</a>)"));
  EXPECT_TRUE(has(
      html,
      R"(data-sheet="transaction" data-sheet-title="Transaction" aria-label="Add transaction")"));
  // Nothing to switch to without a foreign currency.
  EXPECT_FALSE(has(html, "tile-switch"));
}

// The tiles' basic order is cash, spent, worth; the hero is moved to the front and the other two
// keep their order. With worth as hero that gives worth, cash, spent.
TEST_F(DashboardPageTest, TheHeroQueryChoosesTheFirstTileElseTheSetting) {
  mutate("/api/settings", R"({"dashboardHeroMetric":"worth"})");
  // The stored setting is worth, so the unknown value "month" must give the same order as no query
  // at all.
  const std::pair<std::string_view, std::vector<std::string>> cases[] = {
      {"/?hero=cash", {"cash", "spent", "worth"}},
      {"/?hero=spent", {"spent", "cash", "worth"}},
      {"/?hero=month", {"worth", "cash", "spent"}},
      {"/", {"worth", "cash", "spent"}},
  };
  for (const auto& [target, order] : cases) {
    const std::string html = get(target).body;
    EXPECT_EQ(tileOrder(html), order) << target;
    // Being first is not enough: the leading tile must also carry the hero class.
    EXPECT_TRUE(has(html, "tile tile-" + order[0] + " tile-hero")) << target;
  }
}

// The bank account has to be created first, because both transactions are posted with its
// generated id.
TEST_F(DashboardPageTest, APopulatedHouseholdShowsItsAmountsActivityAndBills) {
  const std::string bank = accountId(
      R"({"op":"create","kind":"bank","name":"Checking","openingBalance":1234.5,"currency":"USD"})");
  accountId(R"({"op":"create","kind":"card","name":"Visa","openingBalance":20,"currency":"USD"})");
  // Sets the cash account to 40, the amount the cash tile shows below.
  mutate("/api/accounts", R"({"op":"reconcileCash","id":"sys-cash-USD","amount":40})");
  mutate("/api/transactions",
         R"({"op":"create","type":"payment","method":"card","date":"2026-12-10","amount":40.25,)"
         R"("currency":"USD","category":"groceries","payee":"Green <Grocer>\u202e","accountId":")" +
             bank + "\"}");
  // Dated nine days before the grocery payment but entered after it, so the two possible meanings
  // of "newest" give different orders.
  mutate("/api/transactions",
         R"({"op":"create","type":"income","method":"card","date":"2026-12-01","amount":100,)"
         R"("currency":"USD","category":"salary","accountId":")" +
             bank + "\"}");
  // The bill started on 18 January and repeats monthly on day 18, so on 15 December its next date
  // is 18 December.
  mutate(
      "/api/bills",
      R"({"op":"create","name":"Phone","direction":"out","recurring":true,"frequency":"monthly",)"
      R"("amount":45,"currency":"USD","category":"utilities","startDate":"2026-01-18",)"
      R"("dueDay":18,"active":true})");

  const std::string html = get("/").body;
  // Spent this month, cash on hand, and net worth: 1,234.50 + 100 − 40.25 − 20 + 40.
  EXPECT_TRUE(has(html, R"(title="$40.25">$40</p>)"));
  // The title holds the full amount while the tile prints a short form, such as $1.3k for
  // 1,314.25.
  EXPECT_TRUE(has(html, R"(title="$40.00">$40</p>)"));
  EXPECT_TRUE(has(html, R"(title="$1,314.25">$1.3k</p>)"));
  // Newest first, payee as text isolated from what follows it (the right-to-left override it
  // holds is closed at its end), signed amounts.
  const std::size_t salary = html.find(R"(<span class="recent-title" dir="auto">Salary</span>)");
  const std::size_t grocer = html.find(
      "<span class=\"recent-title\" dir=\"auto\">Green &lt;Grocer&gt;\u202E\u202C</span>");
  // Both positions are asserted before they are compared: npos is the largest size_t, so a missing
  // grocer row would otherwise pass the order check.
  ASSERT_NE(salary, std::string::npos);
  ASSERT_NE(grocer, std::string::npos);
  // The order goes by entry, not by date: salary of 1 December stands above the purchase of 10
  // December.
  EXPECT_LT(salary, grocer);
  EXPECT_TRUE(has(html, R"(<span class="recent-amount income">+$100.00</span>)"));
  // The sign is the typographic minus, not a hyphen, and a payment's amount lacks the income
  // class.
  EXPECT_TRUE(has(html, R"(<span class="recent-amount">−$40.25</span>)"));
  EXPECT_TRUE(has(html, R"(<a class="recent-all" href="/find">)"));
  // The match stops at "id=" because the id is generated; the ampersands are escaped as the
  // attribute requires.
  EXPECT_TRUE(has(
      html,
      R"(class="recent-row" data-sheet="transaction" data-sheet-query="sheet=1&amp;mode=details&amp;id=)"));
  EXPECT_FALSE(has(html, "No transactions yet"));
  EXPECT_TRUE(has(html, R"(<span class="upcoming-when">Due Dec 18</span>)"));
  EXPECT_TRUE(has(html, R"(<span class="total-out">$45.00 going out</span>)"));
  // The spending recap splits the month.
  EXPECT_TRUE(has(
      html,
      R"(<span class="share-name" dir="auto">Groceries</span><span class="share-count">1 entry</span><span class="share-amount">$40.25</span>)"));

  // Masking is switched on in the display state alone; the stored amounts stay as they are and the
  // next page is drawn from them.
  client().services().display.setMaskAmounts(true);
  const std::string masked = get("/").body;
  // The search covers the whole page, so an amount left in a title would fail as well as one in
  // visible text.
  EXPECT_FALSE(has(masked, "$40.25"));
  EXPECT_FALSE(has(masked, "$1,314.25"));
  EXPECT_TRUE(has(masked, R"(<span class="recent-amount income">••••</span>)"));
  // One match for each of the three tiles, masked in the title and in the text.
  EXPECT_EQ(occurrences(masked, R"(title="••••">••••</p>)"), 3u);
}

TEST_F(DashboardPageTest, TappingAnAmountSwitchesTheDisplayCurrency) {
  // The rate is 2 USD for one EUR, so converting to EUR divides by it.
  mutate("/api/settings", R"({"foreignCurrency":"EUR","defaultRate":2})");
  accountId(
      R"({"op":"create","kind":"bank","name":"Checking","openingBalance":100,"currency":"USD"})");
  const std::string before = get("/").body;
  EXPECT_TRUE(has(before, R"(name="displayCurrency" value="foreign")"));
  EXPECT_TRUE(has(before, "Net worth shown in USD. Tap to switch to EUR."));
  EXPECT_TRUE(has(before, "Spending and net worth combine all currencies into USD (approximate)."));

  // The POST answers with the redrawn page itself, and the tile field names the figure whose
  // announcement is read out.
  const Response switched = postForm("/", "displayCurrency=foreign&tile=worth");
  ASSERT_EQ(switched.status, 200);
  EXPECT_EQ(client().services().display.displayCurrency(), display::DisplayCurrencyMode::Foreign);
  // The tapped tile's announcement is read out; 100 USD at 2 USD per EUR.
  EXPECT_TRUE(has(switched.body,
                  R"(id="currency-status">Net worth shown in EUR. Tap to switch to USD.</p>)"));
  // The tilde marks a converted amount.
  EXPECT_TRUE(has(switched.body, R"(title="~€50.00")"));
  EXPECT_TRUE(has(switched.body, "Cash on hand shows just your EUR balance."));
  // The button now offers the way back to the home currency.
  EXPECT_TRUE(has(switched.body, R"(name="displayCurrency" value="home")"));

  // A value it does not know changes nothing; other pages still take no POST.
  EXPECT_EQ(postForm("/", "displayCurrency=yen").status, 200);
  // Still foreign from the earlier switch: "yen" neither changes the mode nor resets it to home.
  EXPECT_EQ(client().services().display.displayCurrency(), display::DisplayCurrencyMode::Foreign);
  EXPECT_EQ(postForm("/connect", "displayCurrency=home").status, 405);
}

// The page is fetched once before the change, so a copy kept from that first drawing would lack
// the new payment and fail the last check.
TEST_F(DashboardPageTest, ChangesMadeByAnotherProgramShowOnTheNextPage) {
  get("/");
  // A second client on the same data directory stands in for `quorrel op`.
  restartClient();
  mutate("/api/transactions",
         R"({"op":"create","type":"payment","method":"card","date":"2026-12-14","amount":12,)"
         R"("currency":"USD","category":"dining","payee":"Corner Cafe"})");
  EXPECT_TRUE(has(get("/").body, R"(<span class="recent-title" dir="auto">Corner Cafe</span>)"));
}

} // namespace
} // namespace quorrel::web::testing
