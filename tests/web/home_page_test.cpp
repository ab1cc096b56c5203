// The home page: the household's active accounts with their balances in the display currency,
// or a calm empty state.
#include "client/cli/product_client.h"
#include "client/core/json.h"
#include "client/home/dashboard/home_page.h"
#include "client/home/display/display_state.h"
#include "client/web/product_assets.h"
#include "tests/web/web_fixture.h"

namespace quorrel::web::testing {
namespace {

using HomePageTest = WebClientTest;

// Creates accounts through the mutation API, fetches "/" and searches the HTML as plain text.
// rowOf gives the offset of an account's name and textOf reads the first element of a class from
// that offset on, so a check belongs to the right row only while a row's cells follow its name.
// Both look for exact attribute text, so changed markup shows up as npos or "(none)". The kind
// labels are checked at the end without a client.
std::string accountId(const Response& created) {
  return json::parse(created.body)["account"]["id"].GetString();
}

// The text of the first element of that class after `from`.
std::string textOf(const std::string& html, std::string_view cssClass, std::size_t from = 0) {
  // The closing quote and bracket are part of the search, so the class attribute must match whole:
  // "account-balance" does not find an element whose class is "account-balance negative".
  const std::string open = "class=\"" + std::string(cssClass) + "\">";
  const std::size_t start = html.find(open, from);
  // Without this return, npos plus the length of the search text would wrap round to a small
  // offset, and unrelated text from the top of the page would come back.
  if (start == std::string::npos) return "(none)";
  const std::size_t text = start + open.size();
  // Reads up to the next tag, so an element with a nested tag yields only the text before it.
  return html.substr(text, html.find('<', text) - text);
}

// The name must be given as the page writes it, already escaped. A missing row gives npos, and
// textOf started from npos answers "(none)".
std::size_t rowOf(const std::string& html, std::string_view name) {
  return html.find("<span class=\"account-name\">" + std::string(name) + "</span>");
}

TEST_F(HomePageTest, AFreshHouseholdShowsTheEmptyState) {
  const Response home = get("/");
  EXPECT_EQ(home.status, 200);
  EXPECT_NE(home.body.find(R"(<h1 class="page-title">Dashboard</h1>)"), std::string::npos);
  EXPECT_NE(home.body.find("No accounts yet"), std::string::npos);
  EXPECT_EQ(home.body.find("account-row"), std::string::npos);
  // The automatic cash account alone does not count, until it holds something.
  mutate("/api/accounts", R"({"op":"reconcileCash","id":"sys-cash-USD","amount":40})");
  EXPECT_EQ(get("/").body.find("No accounts yet"), std::string::npos);
}

TEST_F(HomePageTest, ActiveAccountsShowTheirKindAndBalanceInTheDisplayCurrency) {
  mutate(
      "/api/accounts",
      R"({"op":"create","kind":"bank","name":"Everyday <checking>","openingBalance":1234.5,"currency":"USD"})");
  mutate("/api/accounts",
         R"({"op":"create","kind":"card","name":"Visa","openingBalance":250.5,"currency":"USD"})");
  // Sent with post because the answer is needed: archiving names the account by the id found in
  // it.
  const Response savings =
      post("/api/accounts", R"({"op":"create","kind":"savings","name":"Old savings",)"
                            R"("openingBalance":0,"currency":"USD"})");
  mutate("/api/accounts", R"({"op":"archive","id":")" + accountId(savings) + "\"}");
  mutate(
      "/api/accounts",
      R"({"op":"create","kind":"bank","name":"Girokonto","openingBalance":500,"currency":"EUR"})");
  // The rate turns the 500 euros into 500 × 1.1 = 550 dollars, the amount expected in the
  // Girokonto row below.
  mutate("/api/settings", R"({"defaultRate":1.1})");

  const std::string html = get("/").body;
  EXPECT_EQ(html.find("No accounts yet"), std::string::npos);
  EXPECT_EQ(rowOf(html, "Old savings"), std::string::npos);
  // Names are text, never markup.
  const std::size_t checking = rowOf(html, "Everyday &lt;checking&gt;");
  // The offset is the starting point of the searches that follow, so the test stops here when the
  // row is missing.
  ASSERT_NE(checking, std::string::npos);
  EXPECT_EQ(textOf(html, "account-kind", checking), "Bank account");
  EXPECT_EQ(textOf(html, "account-balance", checking), "$1,234.50");

  const std::size_t card = rowOf(html, "Visa");
  ASSERT_NE(card, std::string::npos);
  EXPECT_GT(card, checking);
  EXPECT_EQ(textOf(html, "account-kind", card), "Credit card");
  // A card's opening balance is what is owed: 250.5 comes out in parentheses and under the
  // negative class, though it was sent as a positive number.
  EXPECT_EQ(textOf(html, "account-balance negative", card), "($250.50)");

  // Another currency is converted, marked approximate, and shown in its own as well.
  const std::size_t euro = rowOf(html, "Girokonto");
  ASSERT_NE(euro, std::string::npos);
  EXPECT_EQ(textOf(html, "account-balance", euro), "~$550.00");
  EXPECT_EQ(textOf(html, "account-native", euro), "€500.00");
  EXPECT_NE(html.find("Balances in USD"), std::string::npos);
}

TEST_F(HomePageTest, BalancesFollowTheHouseholdsLocaleAndTheMask) {
  mutate("/api/settings", R"({"homeCurrency":"EUR","locale":"de-DE"})");
  mutate(
      "/api/accounts",
      R"({"op":"create","kind":"bank","name":"Girokonto","openingBalance":1234.5,"currency":"EUR"})");
  const std::string html = get("/").body;
  // With the euro as home currency nothing is converted, so there is no ~. The locale swaps the
  // separators, 1,234.50 becoming 1.234,50, while the sign stays in front.
  EXPECT_EQ(textOf(html, "account-balance", rowOf(html, "Girokonto")), "€1.234,50");

  // The mask is set on the client's display service rather than by a mutation, and the next page
  // drawn must already obey it.
  client().services().display.setMaskAmounts(true);
  const std::string masked = get("/").body;
  EXPECT_EQ(textOf(masked, "account-balance", rowOf(masked, "Girokonto")), "••••");
}

TEST_F(HomePageTest, ChangesMadeByAnotherProgramShowOnTheNextPage) {
  get("/");
  // A second client on the same data directory stands in for `quorrel op`.
  const auto other =
      cli::makeProductClient(dataDirectory(), assets::productAssets(), {"Quorrel", "1.2.3"});
  // Handed straight to the second client, so the first one, which has already drawn a page, can
  // learn of the account only through the shared data directory.
  Request request = requestFor("POST", "/api/accounts");
  request.headers.emplace_back("Content-Type", "application/json");
  request.body =
      R"({"op":"create","kind":"bank","name":"Joint","openingBalance":10,"currency":"USD"})";
  ASSERT_EQ(other->handle(request).status, 200);
  EXPECT_NE(rowOf(get("/").body, "Joint"), std::string::npos);
}

TEST(AccountKindLabels, NameEveryKind) {
  // "mystery" is not a kind the product knows; it stands for any unexpected value and must read
  // the same as "other".
  const std::pair<std::string_view, std::string_view> labels[] = {
      {"bank", "Bank account"}, {"savings", "Savings"}, {"brokerage", "Brokerage"},
      {"card", "Credit card"},  {"loan", "Loan"},       {"cash", "Physical cash"},
      {"other", "Account"},     {"asset", "Asset"},     {"mystery", "Account"}};
  for (const auto& [kind, label] : labels)
    EXPECT_EQ(home::accountKindLabel(kind), label) << kind;
}

} // namespace
} // namespace quorrel::web::testing
