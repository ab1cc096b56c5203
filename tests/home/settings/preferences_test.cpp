// The household preferences of the General and Money groups: the patch a form makes, automatic
// saves and what the page is told, the theme of this device, the locked home currency, rates
// typed in the household's format, and values the form does not know kept as they are.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/home/settings/preferences_form.h"
#include "client/web/url_encoding.h"
#include "tests/home/settings/settings_requests.h"

namespace quorrel::web::testing {
namespace {

class PreferencesTest : public WebClientTest {
protected:
  // Gives the stored value as JSON, so a string comes with its quotes: "none" without them means
  // that the setting is absent, and cannot be mistaken for a stored word. The refresh makes saves
  // from earlier requests visible.
  std::string stored(std::string_view key) {
    client().refreshHousehold();
    const json::Value* value = json::member(client().services().household.data().settings(), key);
    return value ? json::stringify(*value) : std::string("none");
  }

  // Posts the way the page does when a field changes. The fields are appended as they are, so
  // callers write them already encoded.
  Response autosave(std::string_view group, std::string_view fields) {
    return htmxPost(client(), "/settings?group=" + std::string(group),
                    "action=autosave&" + std::string(fields));
  }
};

// Needs no client: the patch depends only on the posted fields and the current settings, here with
// USD as home and German number format.
TEST(PreferencesPatch, HoldsOnlyWhatTheFormPostedInTheStoredShapes) {
  const json::Document settings = json::parse(R"({"homeCurrency":"USD","locale":"de-DE"})");
  struct Case {
    std::string_view form;
    std::string_view patch;
    std::string_view rateError;
  };
  // The theme stays out of the patch because it belongs to the device. A home currency equal to
  // the stored one is dropped, while an empty foreign currency becomes null to clear it. When a
  // name is posted twice the last value counts, as with a hidden "false" before a ticked box. An
  // empty rate is neither patch nor error; a bad one adds an error and leaves the other fields in
  // the patch.
  const Case cases[] = {
      {"nickname=Robin&theme=dark", R"({"nickname":"Robin"})", ""},
      {"homeCurrency=USD&foreignCurrency=", R"({"foreignCurrency":null})", ""},
      {"homeCurrency=EUR&foreignCurrency=GBP", R"({"homeCurrency":"EUR","foreignCurrency":"GBP"})",
       ""},
      {"liquidCashCard=false&liquidCashCard=true", R"({"liquidCashCard":true})", ""},
      {"liquidCashCard=false", R"({"liquidCashCard":false})", ""},
      // The household writes decimals with a comma: "1.234,5" is a thousand and more.
      {"defaultRate=0%2C92", R"({"defaultRate":0.92})", ""},
      {"defaultRate=1.234%2C5", R"({"defaultRate":1234.5})", ""},
      {"defaultRate=", R"({})", ""},
      {"defaultRate=0", R"({})", settings::kRateMessage},
      {"defaultRate=-2", R"({})", settings::kRateMessage},
      {"defaultRate=abc&locale=fr-FR", R"({"locale":"fr-FR"})", settings::kRateMessage},
  };
  for (const Case& test : cases) {
    settings::FieldErrors errors;
    const json::Document patch =
        settings::preferencesPatch(parseQuery(test.form), settings, errors);
    EXPECT_EQ(json::stringify(patch), test.patch) << test.form;
    // No entry is read as an empty message, so the cases with an empty rateError also show that no
    // complaint was made about the rate.
    const auto error = errors.find("defaultRate");
    EXPECT_EQ(error == errors.end() ? "" : error->second, test.rateError) << test.form;
  }
}

TEST_F(PreferencesTest, AnAutomaticSaveStoresTheNameAndThemeAndTheGreetingFollows) {
  // The name decodes to " Robin " and is stored without its blanks.
  const Response saved =
      autosave("general", "nickname=+Robin+&theme=dark&dashboardHeroMetric=cash");
  EXPECT_EQ(saved.status, 200);
  EXPECT_EQ(saved.body, R"({"saved":true,"errors":{}})");
  // A successful automatic save sends no trigger, so no toast appears each time a field changes.
  EXPECT_FALSE(saved.header("HX-Trigger"));
  EXPECT_EQ(stored("nickname"), R"("Robin")");
  EXPECT_EQ(stored("dashboardHeroMetric"), R"("cash")");
  // The theme is read from the display state, not from the household's settings, where the other
  // two fields went.
  EXPECT_EQ(client().services().display.theme(), display::Theme::Dark);

  const std::string dashboard = get("/").body;
  EXPECT_NE(dashboard.find(", Robin</h1>"), std::string::npos);
  // The theme is already in the html tag that the server sends, so the first paint has the right
  // colours without waiting for a script.
  EXPECT_NE(dashboard.find(R"(<html lang="en" class="no-script" data-theme="dark">)"),
            std::string::npos);
  const std::string general = get("/settings?group=general").body;
  EXPECT_NE(general.find(R"(value="Robin")"), std::string::npos);
  EXPECT_NE(general.find(R"(value="dark" checked)"), std::string::npos);
  EXPECT_NE(general.find(R"(value="cash" checked)"), std::string::npos);

  // An emptied name removes the setting instead of storing an empty string.
  autosave("general", "nickname=&theme=system");
  EXPECT_EQ(stored("nickname"), "none");
  EXPECT_EQ(client().services().display.theme(), display::Theme::System);
}

TEST_F(PreferencesTest, TheHomeCurrencyChangesUntilTheHouseholdHoldsDataThenIsLocked) {
  // The household has settings but no transactions, bills, accounts or goals yet, so the currency
  // is still free to change.
  const std::string fresh = get("/settings?group=money").body;
  EXPECT_EQ(fresh.find("Locked once you have data"), std::string::npos);
  EXPECT_EQ(autosave("money", "homeCurrency=EUR&foreignCurrency=").body,
            R"({"saved":true,"errors":{}})");
  EXPECT_EQ(stored("homeCurrency"), R"("EUR")");

  // One bill is enough to lock the currency, as its amount would then be read in another one.
  mutate("/api/bills", R"({"op":"create","name":"Rent","amount":900,"dueDay":1})");
  const std::string locked = get("/settings?group=money").body;
  EXPECT_NE(locked.find(R"(name="homeCurrency" aria-describedby="home-currency-note" disabled>)"),
            std::string::npos);
  EXPECT_NE(locked.find("Locked once you have data: it would relabel amounts, not convert them."),
            std::string::npos);

  // A locked select posts nothing; a change that gets here anyway is refused under its field.
  const Response refused = autosave("money", "homeCurrency=GBP&locale=de-DE");
  // The refusal covers the whole save: the locale in the same post is valid, yet the checks below
  // find the old one. A bad rate is treated differently and lets the other fields through.
  EXPECT_EQ(refused.body, R"({"saved":false,"errors":{"homeCurrency":"Cannot change the home )"
                          R"(currency once transactions, bills, accounts, or goals exist."}})");
  EXPECT_NE(toastOf(refused).find(R"("tone":"error")"), std::string::npos);
  EXPECT_EQ(stored("homeCurrency"), R"("EUR")");
  EXPECT_EQ(stored("locale"), R"("en-US")");
}

TEST_F(PreferencesTest, ARefusedForeignCurrencyOrRateIsToldUnderItsField) {
  // The home currency is USD here, so choosing it as the foreign one as well is refused and
  // nothing is saved.
  const Response same = autosave("money", "foreignCurrency=USD");
  EXPECT_EQ(same.body, R"({"saved":false,"errors":{"foreignCurrency":"The foreign currency must )"
                       R"(differ from the home currency."}})");

  // The other fields are saved; the rate keeps its stored value.
  mutate("/api/settings", R"({"defaultRate":1.1})");
  // The answer can be "saved" and still carry an error. The patch leaves out the bad rate, so 1.1
  // stays stored while the currency and the switch change.
  const Response rate =
      autosave("money", "foreignCurrency=EUR&defaultRate=abc&liquidCashCard=true");
  EXPECT_EQ(rate.body, R"({"saved":true,"errors":{"defaultRate":"Enter a rate above 0."}})");
  EXPECT_EQ(stored("foreignCurrency"), R"("EUR")");
  EXPECT_EQ(stored("liquidCashCard"), "true");
  EXPECT_EQ(stored("defaultRate"), "1.1");
}

TEST_F(PreferencesTest, TheMoneyGroupShowsTheStoredValuesInTheHouseholdsFormat) {
  mutate("/api/settings", R"({"foreignCurrency":"EUR","defaultRate":0.92,"locale":"de-DE"})");
  const std::string html = get("/settings?group=money").body;
  // The stored number 0.92 is shown with a decimal comma, the form in which the field is read back
  // for this locale. The placeholder gives the direction of the rate: home currency for one unit
  // of the foreign one.
  EXPECT_NE(html.find(R"(value="0,92")"), std::string::npos);
  EXPECT_NE(html.find(R"(placeholder="USD per 1 EUR")"), std::string::npos);
  EXPECT_NE(html.find(R"(<option value="de-DE" selected>Deutsch</option>)"), std::string::npos);
  EXPECT_NE(html.find(R"(<option value="EUR" selected>EUR · Euro</option>)"), std::string::npos);
  // Home is never offered as the foreign currency.
  EXPECT_EQ(html.find(R"(<option value="USD">USD · US Dollar</option>)", html.find("foreign")),
            std::string::npos);
}

TEST_F(PreferencesTest, ALocaleTheFormDoesNotOfferIsKeptWhenOtherFieldsAreSaved) {
  mutate("/api/settings", R"({"locale":"it-IT"})");
  const std::string html = get("/settings?group=money").body;
  // The stored locale gets an option of its own, labelled with its code. Without it the browser
  // would select another option, and the next save would post that and overwrite the household's
  // choice.
  EXPECT_NE(html.find(R"(<option value="it-IT" selected>it-IT</option>)"), std::string::npos);
  autosave("money", "locale=it-IT&liquidCashCard=true");
  EXPECT_EQ(stored("locale"), R"("it-IT")");
}

TEST_F(PreferencesTest, APlainFormPostIsSavedOrShownAgainWithItsMessages) {
  // A plain form gets a redirect after saving, so reloading the page does not post the form again.
  const Response saved = postForm("/settings?group=general", "action=save&nickname=Sam");
  EXPECT_EQ(saved.status, 303);
  EXPECT_EQ(stored("nickname"), R"("Sam")");

  // A refused plain post is answered with the page itself and status 422. It shows the typed "x"
  // and not the stored rate, so the entry can be corrected.
  const Response refused = postForm("/settings?group=money", "action=save&defaultRate=x");
  EXPECT_EQ(refused.status, 422);
  EXPECT_NE(refused.body.find(R"(value="x")"), std::string::npos);
  EXPECT_NE(refused.body.find(">Enter a rate above 0.</p>"), std::string::npos);
}

} // namespace
} // namespace quorrel::web::testing
