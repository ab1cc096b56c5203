// The wizard's pages through the app client: address redirects, the offline account form, the
// personal step's currency lock and finishing, on a real data directory.
#include "client/core/operations/person_settings.h"
#include "client/security/setup/setup_pages.h"
#include "client/web/app_client.h"
#include "client/web/product_assets.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace quorrel::setup {
namespace {

class WizardPageTest : public ::testing::Test {
protected:
  WizardPageTest() {
    std::string pattern = ::testing::TempDir() + "quorrel_wizard_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    restart();
  }
  ~WizardPageTest() override {
    client_.reset();
    operations::setCurrentUserKey("");
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  // A new client on the same data directory, as the next start of the app makes it.
  void restart() {
    client_.reset();
    client_ = std::make_unique<web::AppClient>(directory_ / "data", assets::productAssets(),
                                               web::ClientIdentity{"Quorrel", "1.0"});
    client_->setPage("/", [](const web::PageRequest&) {
      return web::PageResult{web::Html("<h1>Dashboard</h1>")};
    });
    addSetupPages(*client_);
  }

  web::Response send(std::string_view method, std::string_view target, std::string body = {},
                     bool htmx = false) {
    web::Request request;
    request.method = std::string(method);
    const std::size_t question = target.find('?');
    request.path = std::string(target.substr(0, question));
    if (question != std::string_view::npos)
      request.query = std::string(target.substr(question + 1));
    if (htmx) request.headers.push_back({"HX-Request", "true"});
    request.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
    request.body = std::move(body);
    return client_->handle(request);
  }
  web::Response get(std::string_view target) { return send("GET", target); }
  web::Response form(std::string_view target, std::string body, bool htmx = false) {
    return send("POST", target, std::move(body), htmx);
  }
  std::string location(const web::Response& response) {
    return std::string(response.header("Location").value_or("(none)"));
  }
  // The person's stored settings, as the command line would read them.
  std::string settings() {
    web::Request request;
    request.method = "POST";
    request.path = "/api/settings";
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = "{}";
    return client_->handle(request).body;
  }
  void createAccount(std::string_view name) {
    ASSERT_EQ(form("/welcome/account", "action=name&username=" + std::string(name)).status, 303);
  }

  std::filesystem::path directory_;
  std::unique_ptr<web::AppClient> client_;
};

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

TEST_F(WizardPageTest, AddressesAreRedirectedToTheStepShown) {
  struct Case {
    std::string_view target;
    int status;
    std::string_view location;
  };
  // A fresh device: the guard sends everything to the wizard, which begins on `start`.
  const Case fresh[] = {
      {"/", 307, "/welcome/personal"},
      {"/calendar", 307, "/welcome/personal"},
      {"/welcome", 307, "/welcome/personal"},
      {"/welcome/nowhere", 307, "/welcome/personal"},
      {"/welcome/personal", 307, "/welcome/start"},
      {"/welcome/accounts", 307, "/welcome/start"},
      {"/welcome/start", 200, "(none)"},
      {"/welcome/new", 200, "(none)"},
      {"/welcome/auth", 200, "(none)"},
      {"/welcome/account", 200, "(none)"},
  };
  for (const Case& step : fresh) {
    const web::Response response = get(step.target);
    EXPECT_EQ(response.status, step.status) << step.target;
    EXPECT_EQ(location(response), step.location) << step.target;
  }

  createAccount("Sam");
  // With an offline account open the wizard begins on `personal`; without a sign-in the
  // protection step is passed over.
  const Case open[] = {
      {"/welcome/start", 307, "/welcome/personal"},
      {"/welcome/new", 307, "/welcome/personal"},
      {"/welcome/encryption", 307, "/welcome/accounts"},
      {"/welcome/personal", 200, "(none)"},
      {"/welcome/accounts", 200, "(none)"},
  };
  for (const Case& step : open) {
    const web::Response response = get(step.target);
    EXPECT_EQ(response.status, step.status) << step.target;
    EXPECT_EQ(location(response), step.location) << step.target;
  }
  // The last step shown is the saved progress.
  EXPECT_TRUE(contains(settings(), R"("setupStep":"accounts")"));
  EXPECT_EQ(location(get("/")), "/welcome/accounts");
}

TEST_F(WizardPageTest, TheAccountFormKeepsWhatWasTypedWhenRefused) {
  const web::Response blank = form("/welcome/account", "action=name&username=++");
  EXPECT_EQ(blank.status, 422);
  EXPECT_TRUE(contains(blank.body, "Pick a username first."));
  EXPECT_TRUE(contains(blank.body, R"(name="username" type="text" value="  ")"));

  // htmx swaps the step in place, so its refusal comes back as 200 with the step alone.
  const web::Response swapped = form("/welcome/account", "action=name&username=", true);
  EXPECT_EQ(swapped.status, 200);
  EXPECT_TRUE(swapped.body.starts_with(R"(<section class="wizard-step" id="wizard-step")"));
  EXPECT_TRUE(contains(swapped.body, "Pick a username first."));

  const web::Response created = form("/welcome/account", "action=name&username=Sam", true);
  EXPECT_EQ(created.status, 200);
  EXPECT_EQ(created.header("HX-Redirect").value_or(""), "/welcome/personal");

  // A device keeps one: the message sits under the field, which keeps the name typed.
  const web::Response second = form("/welcome/account", "action=name&username=Robin");
  EXPECT_EQ(second.status, 422);
  EXPECT_TRUE(contains(second.body, "This device already has an offline account, &quot;Sam&quot;. "
                                    "A device keeps one."));
  EXPECT_TRUE(contains(second.body, R"(value="Robin")"));
  EXPECT_TRUE(contains(second.body, "Open offline account &quot;Sam&quot;"));
}

TEST_F(WizardPageTest, FinishingFromPersonalSavesTheChoicesAndOpensTheHousehold) {
  createAccount("Sam");
  ASSERT_EQ(get("/welcome/personal").status, 200);

  // A refusal of the settings operation names its field; nothing is stored.
  const web::Response same =
      form("/welcome/personal", "action=save&homeCurrency=EUR&foreignCurrency=EUR&theme=dark");
  EXPECT_EQ(same.status, 422);
  EXPECT_TRUE(contains(same.body, "The foreign currency must differ from the home currency."));
  const web::Response rate =
      form("/welcome/personal", "action=save&homeCurrency=EUR&defaultRate=-2&nickname=Sam");
  EXPECT_TRUE(contains(rate.body, "Enter a rate above 0, or leave it empty."));
  EXPECT_TRUE(contains(rate.body, R"(value="Sam")"));
  EXPECT_TRUE(contains(settings(), R"("homeCurrency":"USD")"));

  // The rate as a person writes it with a decimal comma.
  const web::Response saved =
      form("/welcome/personal", "action=save&nickname=+Sam+&theme=dark&dashboardHeroMetric=cash&"
                                "homeCurrency=EUR&foreignCurrency=USD&defaultRate=0%2C92");
  EXPECT_EQ(saved.status, 303);
  EXPECT_EQ(location(saved), "/");
  const std::string stored = settings();
  for (std::string_view part :
       {R"("homeCurrency":"EUR")", R"("foreignCurrency":"USD")", R"("defaultRate":0.92)",
        R"("dashboardHeroMetric":"cash")", R"("nickname":"Sam")", R"("setupComplete":true)",
        R"("themeChosen":true)"})
    EXPECT_TRUE(contains(stored, part)) << part << " in " << stored;

  EXPECT_EQ(get("/").status, 200);
  EXPECT_TRUE(contains(get("/").body, R"(data-theme="dark")"));
  EXPECT_EQ(location(get("/welcome/personal")), "/");
  // The next start opens the household, and asks nothing again.
  restart();
  EXPECT_EQ(get("/").status, 200);
  EXPECT_EQ(location(get("/welcome/start")), "/");
  EXPECT_EQ(form("/welcome/account", "action=name&username=Robin").status, 307);
}

TEST_F(WizardPageTest, TheHomeCurrencyIsLockedOnceTheHouseholdHoldsData) {
  createAccount("Sam");
  EXPECT_FALSE(contains(get("/welcome/personal").body, R"(name="homeCurrency" disabled)"));
  web::Request account;
  account.method = "POST";
  account.path = "/api/accounts";
  account.headers.push_back({"Content-Type", "application/json"});
  account.body =
      R"({"op":"create","kind":"bank","name":"Current","currency":"USD","openingBalance":0})";
  ASSERT_EQ(client_->handle(account).status, 200);

  const std::string page = get("/welcome/personal").body;
  EXPECT_TRUE(contains(page, R"(name="homeCurrency" disabled)"));
  EXPECT_TRUE(contains(page, R"(<option value="USD" selected>)"));
  // A home currency posted anyway is not written; the rest is, and the wizard finishes.
  EXPECT_EQ(location(form("/welcome/personal", "action=save&homeCurrency=EUR&nickname=Sam")), "/");
  EXPECT_TRUE(contains(settings(), R"("homeCurrency":"USD")"));
  EXPECT_TRUE(contains(settings(), R"("setupComplete":true)"));
}

TEST_F(WizardPageTest, BackFromTheFirstStepSignsOutOfTheOfflineAccount) {
  createAccount("Sam");
  const std::string personal = get("/welcome/personal").body;
  EXPECT_TRUE(contains(personal, R"(<input type="hidden" name="action" value="back">)"));
  EXPECT_TRUE(contains(personal, R"(<progress class="wizard-progress" max="100" value="55")"));
  // Elsewhere it goes back one page.
  EXPECT_TRUE(contains(get("/welcome/accounts").body,
                       R"(<a class="wizard-back" href="/welcome/personal">)"));

  const web::Response back = form("/welcome/personal", "action=back");
  EXPECT_EQ(location(back), "/welcome/start");
  // Signed out, the device still keeps the account, offered for opening again.
  const std::string start = get("/welcome/start").body;
  EXPECT_TRUE(contains(start, "Sign in, or open the offline account on this device."));
  const std::string auth = get("/welcome/auth").body;
  EXPECT_TRUE(
      contains(auth, "Signing in to a cloud account is not available in this edition yet."));
  EXPECT_TRUE(contains(auth, "Open offline account &quot;Sam&quot;"));
}

TEST_F(WizardPageTest, TheLaterStepsFinishTheWizard) {
  createAccount("Sam");
  ASSERT_EQ(get("/welcome/accounts").status, 200);
  const web::Response finished = form("/welcome/accounts", "action=finish", true);
  EXPECT_EQ(finished.header("HX-Redirect").value_or(""), "/");
  EXPECT_TRUE(contains(settings(), R"("setupComplete":true)"));
  EXPECT_EQ(get("/").status, 200);
}

} // namespace
} // namespace quorrel::setup
