// The page at /find as the client draws it: the search from the address, tokens, total, empty
// texts, the htmx answer with the results alone and the pages that load as the list scrolls.
#include "tests/web/web_fixture.h"

namespace quorrel::web::testing {
namespace {

// Creates entries through the API and looks for fragments of the HTML that /find answers with. The
// fixture saves its settings first, entry posts transactions, and htmx sends a partial request
// where the inherited get loads the full page. has is a plain substring search, so the expected
// markup must match the attribute order and escaping exactly.
bool has(std::string_view html, std::string_view text) {
  return html.find(text) != std::string::npos;
}

class FindPageTest : public WebClientTest {
protected:
  FindPageTest() { mutate("/api/settings", R"({"setupComplete":true,"themeChosen":true})"); }

  // The body is joined without escaping, so a quote or backslash in an argument would break the
  // JSON.
  void entry(std::string_view type, int amount, std::string_view payee, std::string_view date,
             std::string_view category = "groceries") {
    mutate("/api/transactions", std::string(R"({"op":"create","method":"card","type":")") +
                                    std::string(type) + R"(","amount":)" + std::to_string(amount) +
                                    R"(,"date":")" + std::string(date) + R"(","payee":")" +
                                    std::string(payee) + R"(","category":")" +
                                    std::string(category) + R"("})");
  }

  Response htmx(std::string_view target) {
    Request request = requestFor("GET", target);
    request.headers.emplace_back("HX-Request", "true");
    return client().handle(request);
  }
};

TEST_F(FindPageTest, SearchFromTheAddressWithTokensAndTotal) {
  // The empty text has to be read before the first entry is stored.
  EXPECT_TRUE(has(get("/find").body, "No entries yet."));
  entry("payment", 40, "Fresh Market", "2026-12-02");
  entry("payment", 12, "Fresh Market", "2026-11-20", "dining");
  entry("income", 1000, "Acme", "2026-12-01", "salary");
  const std::string page = get("/find?q=fresh&preset=month&category=groceries").body;
  // Of the three entries, the payment of 40 alone passes all filters: the one of 12 is from
  // November and under dining, and Acme does not match the search.
  EXPECT_TRUE(has(page, R"(id="find-q" name="q" value="fresh")"));
  EXPECT_TRUE(has(page, R"(id="find-count">1 entry<)"));
  // The sign is the minus U+2212, not a hyphen. Its escape would not be translated in a raw
  // string, so this literal is an ordinary one.
  EXPECT_TRUE(has(page, "id=\"find-total\">\u2212$40.00<"));
  EXPECT_TRUE(has(page, "This month <span aria-hidden=\"true\">×</span>"));
  EXPECT_TRUE(has(page, "groceries <span aria-hidden=\"true\">×</span>"));
  // The preset and the category count as filters; the search text does not.
  EXPECT_TRUE(has(page, R"(id="find-filter-count" class="find-filter-count">2<)"));
  EXPECT_TRUE(has(page, "sheet=1&amp;mode=details&amp;id="));

  // A date typed after choosing a preset replaces it.
  const std::string custom = get("/find?preset=month&from=2026-11-01&to=&q=fresh").body;
  EXPECT_TRUE(has(custom, "From 2026-11-01 <span aria-hidden=\"true\">×</span>"));
  EXPECT_TRUE(has(custom, R"(id="find-count">2 entries<)"));

  const std::string nothing = get("/find?q=zzz").body;
  EXPECT_TRUE(has(nothing, "No entries match your search."));
  EXPECT_TRUE(has(nothing, "Try a payee, note, category, amount, or tag."));

  const Response results = htmx("/find?q=acme");
  EXPECT_TRUE(has(results.body, R"(id="find-total">+$1,000.00<)"));
  EXPECT_TRUE(has(results.body, R"(id="find-filter-body" hx-swap-oob="true")"));
  EXPECT_FALSE(has(results.body, "<html"));

  EXPECT_TRUE(
      has(htmx("/find?sheet=1&panel=transfer&id=gone").body, "This transfer is no longer here."));
}

TEST_F(FindPageTest, ResultsComeInPagesWhileCountAndTotalCoverEveryMatch) {
  // day % 28 + 1 stays within 1 to 28, and a zero is put before results below 10: day 8 gives 09,
  // day 9 gives 10.
  for (int day = 1; day <= 70; ++day)
    entry("payment", 1, "Corner Shop",
          "2026-10-" + std::string(day % 28 < 9 ? "0" : "") + std::to_string(day % 28 + 1));
  const std::string first = get("/find?q=corner").body;
  EXPECT_TRUE(has(first, R"(id="find-count">70 entries<)"));
  EXPECT_TRUE(has(first, "id=\"find-total\">\u2212$70.00<"));
  // A page holds 60 rows, which leaves 10 of the 70 for the second and no further page to load.
  EXPECT_EQ(occurrences(first, "class=\"find-row\""), 60u);
  EXPECT_TRUE(has(first, R"(hx-get="/find?q=corner&amp;page=2")"));
  const std::string second = htmx("/find?q=corner&page=2").body;
  EXPECT_EQ(occurrences(second, "class=\"find-row\""), 10u);
  EXPECT_FALSE(has(second, "find-more"));
}

} // namespace
} // namespace quorrel::web::testing
