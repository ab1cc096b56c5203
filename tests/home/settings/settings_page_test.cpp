// The settings page frame: the groups offered in order, the chosen group, groups not offered,
// and how a group's form post is answered for htmx and for a plain form.
#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "client/core/storage/offline_accounts.h"
#include "client/home/settings/settings_groups.h"
#include "client/home/settings/settings_icons.h"
#include "tests/home/settings/settings_requests.h"

#include <vector>

namespace quorrel::web::testing {
namespace {

class SettingsPageTest : public WebClientTest {
protected:
  SettingsPageTest() { mutate("/api/settings", R"({"setupComplete":true,"themeChosen":true})"); }
};

// Collects the text of the first label after each place where the marker occurs, in page order. It
// relies on a label following every marker. The text is taken as HTML, so an ampersand comes back
// as "&amp;".
std::vector<std::string> linkLabels(const std::string& html, std::string_view marker) {
  std::vector<std::string> labels;
  for (std::size_t at = html.find(marker); at != std::string::npos;
       at = html.find(marker, at + 1)) {
    // 20 is the length of the searched text, settings-nav-label with its closing quote and
    // bracket, so this lands on the label's first letter.
    const std::size_t label = html.find("settings-nav-label\">", at) + 20;
    labels.push_back(html.substr(label, html.find('<', label) - label));
  }
  return labels;
}

TEST_F(SettingsPageTest, OnlyTheGroupsBuiltAndOfferedAreListedInOrder) {
  const std::string html = get("/settings?group=automation").body;
  // "Erase device data" is not in the list because no offline household is open; the next test
  // opens one and finds it last.
  EXPECT_EQ(linkLabels(html, "<a class=\"settings-nav-item\""),
            (std::vector<std::string>{"General", "Money", "Categories &amp; budgets", "Automation",
                                      "Your data", "Help"}));
  EXPECT_EQ(occurrences(html, "aria-current=\"page\""), 2u); // the sidebar's and the group's
  EXPECT_NE(html.find(R"(href="/settings?group=automation" aria-current="page")"),
            std::string::npos);
  EXPECT_NE(html.find("id=\"rules\""), std::string::npos);
  EXPECT_NE(html.find("id=\"payees\""), std::string::npos);
}

TEST_F(SettingsPageTest, AnOpenOfflineHouseholdIsOfferedTheErasingOfItsData) {
  // Opening an offline household is what makes the group available. The same address without it
  // shows General, as the test after this one checks.
  storage::OfflineAccounts(client().storage()).adoptCurrentData("Sam");
  const std::string html = get("/settings?group=danger").body;
  EXPECT_EQ(linkLabels(html, "<a class=\"settings-nav-item\"").back(), "Erase device data");
  EXPECT_NE(html.find(R"(href="/settings?group=danger" aria-current="page")"), std::string::npos);
  EXPECT_NE(html.find("Type <strong>delete</strong> to confirm"), std::string::npos);
}

// The fallback is a normal page with status 200, not a redirect or an error. Both the marked link
// and the name field are checked, so the menu and the content have to agree on General.
TEST_F(SettingsPageTest, AGroupNotNamedOrNotOfferedShowsTheFirstOfferedGroup) {
  for (std::string_view target :
       {"/settings", "/settings?group=nowhere", "/settings?group=", "/settings?group=sync",
        "/settings?group=notifications", "/settings?group=danger"}) {
    const Response page = get(target);
    EXPECT_EQ(page.status, 200) << target;
    EXPECT_NE(page.body.find(R"(href="/settings?group=general" aria-current="page")"),
              std::string::npos)
        << target;
    EXPECT_NE(page.body.find("id=\"your-name\""), std::string::npos) << target;
  }
}

TEST_F(SettingsPageTest, APostToAGroupWithoutFormsOrNotOfferedChangesNothing) {
  // A group without forms ignores the fields and redirects to itself.
  const Response answer = postForm("/settings?group=help", "anything=1");
  EXPECT_EQ(answer.status, 303);
  EXPECT_EQ(answer.header("Location"), "/settings?group=help");

  // Erasing needs an open offline household; the General group's form never sees the post.
  const Response erase =
      htmxPost(client(), "/settings?group=danger", "action=erase&confirm=delete&nickname=Eve");
  EXPECT_EQ(erase.status, 303);
  EXPECT_EQ(erase.header("Location"), "/settings?group=general");
  client().refreshHousehold();
  // The post carried a nickname, a field that General would have saved. Its absence shows that the
  // post was dropped and not passed on to the group that the redirect leads to.
  EXPECT_FALSE(json::member(client().services().household.data().settings(), "nickname"));
}

TEST_F(SettingsPageTest, HtmxGetsTheGroupAloneAndAPlainFormTheWholePageOrARedirect) {
  // %3A is a colon, so the action reads "spending:add-category".
  const Response swapped = htmxPost(client(), "/settings?group=categories",
                                    "action=spending%3Aadd-category&spending.newCategory=Pets");
  EXPECT_EQ(swapped.status, 200);
  EXPECT_EQ(swapped.body.find("<html"), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so the answer has to begin
  // with the form and not just contain it.
  EXPECT_EQ(swapped.body.rfind("<form class=\"category-editors\"", 0), 0u);

  const Response saved = postForm("/settings?group=categories",
                                  "action=spending%3Aadd-category&spending.newCategory=Gym");
  EXPECT_EQ(saved.status, 303);
  EXPECT_EQ(saved.header("Location"), "/settings?group=categories");

  // "atm" is a reserved category name, so the post is refused, and a plain form gets the whole
  // page back with the reason.
  const Response refused = postForm("/settings?group=categories",
                                    "action=spending%3Aadd-category&spending.newCategory=atm");
  EXPECT_EQ(refused.status, 422);
  EXPECT_NE(refused.body.find("<html"), std::string::npos);
  EXPECT_NE(refused.body.find("is reserved for the app"), std::string::npos);
}

TEST(SettingsGroups, EveryGroupHasAnIconLabelAndKeywords) {
  for (const settings::SettingsGroup& group : settings::settingsGroups()) {
    EXPECT_FALSE(group.label.empty()) << group.id;
    EXPECT_FALSE(group.keywords.empty()) << group.id;
    EXPECT_TRUE(settings::isSettingsIcon(group.icon)) << group.id;
    // Compares addresses, so the lookup must return the entry in the list itself and not a copy.
    // It also keeps ids unique: of two groups with one id, the lookup could return only one. The
    // loop variable has to stay a reference for this to hold.
    EXPECT_EQ(settings::findSettingsGroup(group.id), &group);
  }
  EXPECT_EQ(settings::findSettingsGroup("nowhere"), nullptr);
}

} // namespace
} // namespace quorrel::web::testing
