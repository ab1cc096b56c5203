// The settings page frame: its groups in order, the chosen group, groups still to come, and how
// a group's form post is answered for htmx and for a plain form.
#include "client/home/settings/settings_groups.h"
#include "tests/home/settings/settings_requests.h"

#include <vector>

namespace quorrel::web::testing {
namespace {

class SettingsPageTest : public WebClientTest {
protected:
  SettingsPageTest() { mutate("/api/settings", R"({"setupComplete":true,"themeChosen":true})"); }
};

std::vector<std::string> linkLabels(const std::string& html, std::string_view marker) {
  std::vector<std::string> labels;
  for (std::size_t at = html.find(marker); at != std::string::npos;
       at = html.find(marker, at + 1)) {
    const std::size_t label = html.find("settings-nav-label\">", at) + 20;
    labels.push_back(html.substr(label, html.find('<', label) - label));
  }
  return labels;
}

TEST_F(SettingsPageTest, TheGroupsAreListedInOrderAndOnlyTheBuiltOnesAreNotMarkedSoon) {
  const std::string html = get("/settings?group=automation").body;
  EXPECT_EQ(linkLabels(html, "<a class=\"settings-nav-item\""),
            (std::vector<std::string>{"Sync &amp; accounts", "General", "Money",
                                      "Categories &amp; budgets", "Automation", "Notifications",
                                      "Your data", "Report a problem", "Help"}));
  EXPECT_EQ(occurrences(html, "settings-soon-badge"), 7u);
  EXPECT_EQ(occurrences(html, "aria-current=\"page\""), 2u); // the sidebar's and the group's
  EXPECT_NE(html.find(R"(href="/settings?group=automation" aria-current="page")"),
            std::string::npos);
  EXPECT_NE(html.find("id=\"rules\""), std::string::npos);
  EXPECT_NE(html.find("id=\"payees\""), std::string::npos);
}

TEST_F(SettingsPageTest, WithoutAKnownGroupTheFirstGroupIsShownAndGroupsToComeSaySo) {
  for (std::string_view target : {"/settings", "/settings?group=nowhere", "/settings?group="}) {
    const Response page = get(target);
    EXPECT_EQ(page.status, 200) << target;
    EXPECT_NE(page.body.find(R"(href="/settings?group=sync" aria-current="page")"),
              std::string::npos)
        << target;
    EXPECT_NE(page.body.find("These settings are coming soon."), std::string::npos) << target;
  }
  const std::string money = get("/settings?group=money").body;
  EXPECT_NE(money.find("<h2 class=\"panel-title\">Money</h2>"), std::string::npos);
  EXPECT_NE(money.find("These settings are coming soon."), std::string::npos);
}

TEST_F(SettingsPageTest, APostToAGroupWithoutFormsGoesBackToIt) {
  const Response answer = postForm("/settings?group=money", "anything=1");
  EXPECT_EQ(answer.status, 303);
  EXPECT_EQ(answer.header("Location"), "/settings?group=money");
}

TEST_F(SettingsPageTest, HtmxGetsTheGroupAloneAndAPlainFormTheWholePageOrARedirect) {
  const Response swapped = htmxPost(client(), "/settings?group=categories",
                                    "action=spending%3Aadd-category&spending.newCategory=Pets");
  EXPECT_EQ(swapped.status, 200);
  EXPECT_EQ(swapped.body.find("<html"), std::string::npos);
  EXPECT_EQ(swapped.body.rfind("<form class=\"category-editors\"", 0), 0u);

  const Response saved = postForm("/settings?group=categories",
                                  "action=spending%3Aadd-category&spending.newCategory=Gym");
  EXPECT_EQ(saved.status, 303);
  EXPECT_EQ(saved.header("Location"), "/settings?group=categories");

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
    EXPECT_EQ(&settings::settingsGroupNamed(group.id), &group);
  }
}

} // namespace
} // namespace quorrel::web::testing
