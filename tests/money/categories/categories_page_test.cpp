// The "Categories & budgets" group through the page: groups added, selected and removed,
// categories added into the selected group, refused names under their field, and the warning for
// categories in several groups.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "tests/home/settings/settings_requests.h"

namespace quorrel::web::testing {
namespace {

// Both editors, spending and income, live on this page. Their fields and actions carry the prefix
// "spending" or "income" to keep them apart.
constexpr std::string_view kGroup = "/settings?group=categories";

class CategoriesPageTest : public WebClientTest {
protected:
  CategoriesPageTest() { mutate("/api/settings", R"({"setupComplete":true,"themeChosen":true})"); }

  // Returns one setting as compact JSON after a refresh, or "none" when it is absent. Most checks
  // look for a fragment of this text, so the order of keys and list items matters.
  std::string stored(std::string_view key) {
    client().refreshHousehold();
    const json::Value* value = json::member(client().services().household.data().settings(), key);
    return value ? json::stringify(*value) : std::string("none");
  }
};

TEST_F(CategoriesPageTest, AGroupAddedThisSessionIsSelectedAndTakesTheCategoriesTapped) {
  // %3A is an encoded colon, so the action reads "spending:add-group". The name arrives as " Pets
  // " and is trimmed; the group's key is "pets", while the page shows "Pets".
  const Response added =
      htmxPost(client(), kGroup, "action=spending%3Aadd-group&spending.newGroup=+Pets+");
  EXPECT_NE(added.body.find(R"(<input type="hidden" name="spending.selected" value="pets">)"),
            std::string::npos);
  EXPECT_NE(added.body.find(R"(<input type="hidden" name="spending.added" value="pets">)"),
            std::string::npos);
  EXPECT_NE(added.body.find("Tap categories below to add or remove them from Pets."),
            std::string::npos);
  // A group without categories is not stored. Until it gets its first one it lives only in the
  // form's hidden fields.
  EXPECT_EQ(stored("categoryGroups").find("pets"), std::string::npos);

  // Stands in for those hidden fields. Each later request sends them again; without them the
  // server would not know which group a new or tapped category belongs to.
  const std::string state = "&spending.selected=pets&spending.added=pets";
  const Response created = htmxPost(
      client(), kGroup, "action=spending%3Aadd-category&spending.newCategory=+Dog+Food" + state);
  EXPECT_NE(created.body.find("<span class=\"settings-saved\">Saved</span>"), std::string::npos);
  // The bracket after "dog food" shows that the new category was put at the end of the list,
  // trimmed and in lower case.
  EXPECT_NE(stored("categories").find(R"("other","dog food"])"), std::string::npos);
  EXPECT_NE(stored("categoryGroups").find(R"("pets":["dog food"])"), std::string::npos);

  // The same action works both ways: gifts is not in the group yet and is added, whereas dog food,
  // in the next request, is already there and is taken out.
  htmxPost(client(), kGroup, "action=spending%3Atoggle%3Agifts" + state);
  EXPECT_NE(stored("categoryGroups").find(R"("pets":["dog food","gifts"])"), std::string::npos);
  htmxPost(client(), kGroup, "action=spending%3Atoggle%3Adog+food" + state);
  EXPECT_NE(stored("categoryGroups").find(R"("pets":["gifts"])"), std::string::npos);

  const Response removed =
      htmxPost(client(), kGroup, "action=spending%3Aremove-group%3Apets" + state);
  // Once removed, the group must vanish from the settings and also from the hidden fields,
  // although this request still sent it as selected and added. Otherwise the next post would bring
  // it back.
  EXPECT_EQ(stored("categoryGroups").find("pets"), std::string::npos);
  EXPECT_EQ(removed.body.find("name=\"spending.added\""), std::string::npos);
  EXPECT_NE(removed.body.find(R"(name="spending.selected" value="")"), std::string::npos);
}

TEST_F(CategoriesPageTest, AReservedNameIsRefusedUnderTheFieldKeepingWhatWasTyped) {
  const std::string before = stored("categories");
  // The name is compared without regard to case. The message shows the normalised "atm", but the
  // field keeps "ATM" exactly as typed.
  const Response refused =
      htmxPost(client(), kGroup, "action=spending%3Aadd-category&spending.newCategory=ATM");
  EXPECT_EQ(refused.status, 200);
  EXPECT_NE(refused.body.find(R"(id="spending-new-category" name="spending.newCategory" )"
                              R"(type="text" value="ATM")"),
            std::string::npos);
  EXPECT_NE(refused.body.find(R"(<p class="field-error" id="spending-category-error" )"
                              R"(role="alert">&quot;atm&quot; is reserved for the app&#39;s )"
                              R"(cash-withdrawal handling — pick a different name.</p>)"),
            std::string::npos);
  EXPECT_NE(toastOf(refused).find(R"("tone":"error")"), std::string::npos);
  EXPECT_EQ(stored("categories"), before);
  // The name-length limit of the settings operation lands under the same field.
  const Response tooLong = htmxPost(
      client(), kGroup, "action=income%3Aadd-category&income.newCategory=" + std::string(201, 'x'));
  // The error's id begins with "income", so it appears under the field of the editor that sent the
  // name. A name of 201 characters is over the limit.
  EXPECT_NE(tooLong.body.find("id=\"income-category-error\""), std::string::npos);
}

TEST_F(CategoriesPageTest, EachEditorCountsItsOwnKindAndWarnsAboutSharedCategories) {
  // dining is in two groups, and salary is the only income source in any group. This gives the
  // spending editor a warning and the income editor none, and puts each group in just one of the
  // two editors.
  mutate(
      "/api/settings",
      R"({"categoryGroups":{"food":["groceries","dining"],"going out":["dining"],"salary":["salary"]}})");
  const std::string html = get(kGroup).body;
  EXPECT_NE(html.find(R"(value="spending:select:food" aria-pressed="false">Food<span )"
                      R"(class="group-chip-count" aria-label="2 in this group">2</span>)"),
            std::string::npos);
  EXPECT_EQ(html.find("value=\"income:select:food\""), std::string::npos);
  EXPECT_NE(html.find("value=\"income:select:salary\""), std::string::npos);
  EXPECT_NE(html.find("A category is usually in just one group."), std::string::npos);
  // Group names are stored in lower case and shown with a capital first letter, so "going out"
  // reads "Going out".
  EXPECT_NE(html.find("<strong>dining</strong>: Food, Going out"), std::string::npos);
  EXPECT_EQ(html.find("An income source is usually"), std::string::npos);
  EXPECT_NE(html.find("id=\"monthly-budgets\""), std::string::npos);
}

TEST_F(CategoriesPageTest, TakingAGroupAwayAsksBeforeItsBudgetIsMovedOrDiscarded) {
  // groceries is in three groups, two of which have a budget for it: 60 in food and 40.01 in fun.
  // The odd cent is there to show how an uneven split is rounded.
  mutate("/api/settings",
         R"({"categoryGroups":{"food":["groceries"],"home":["groceries"],"fun":["groceries"]},)"
         R"("groupBudgets":{"food":{"groceries":60},"fun":{"groceries":40.01}}})");
  // The toggle acts on the selected group, so with fun selected it takes groceries out of fun.
  const std::string state = "&spending.selected=fun";
  const std::string before = stored("categoryGroups");

  // Asked first: nothing is saved until the person chooses.
  const Response asked = htmxPost(client(), kGroup, "action=spending%3Atoggle%3Agroceries" + state);
  EXPECT_NE(asked.body.find("Keep budget in groups?"), std::string::npos);
  EXPECT_NE(asked.body.find("Removing a group drops the budget tied to it. Move it into the "
                            "remaining groups, or discard."),
            std::string::npos);
  // The button's value holds the choice, a bar and the action that was held back. Choosing
  // therefore repeats the original request with the answer attached, and the server need not
  // remember the question.
  EXPECT_NE(asked.body.find(R"(value="move|spending:toggle:groceries")"), std::string::npos);
  EXPECT_EQ(stored("categoryGroups"), before);

  // Moved: 40.01 split in cents over the two groups left, the first taking the odd cent.
  htmxPost(client(), kGroup, "budgetMove=move%7Cspending%3Atoggle%3Agroceries" + state);
  EXPECT_EQ(stored("categoryGroups").find(R"("fun":["groceries"])"), std::string::npos);
  // 4001 cents over two groups is 2001 for food and 2000 for home. Food had 60 and now has 80.01;
  // home had no budget and gets 20.
  EXPECT_EQ(stored("groupBudgets"), R"({"food":{"groceries":80.01},"home":{"groceries":20}})");

  // Down to one group: every per-group budget becomes the category's own, once confirmed.
  const std::string home = "&spending.selected=home";
  htmxPost(client(), kGroup, "budgetMove=move%7Cspending%3Atoggle%3Agroceries" + home);
  EXPECT_EQ(stored("groupBudgets"), "{}");
  // With only food left there is nothing to divide: its 80.01 and the 20 taken from home add up to
  // 100.01, stored under the category itself.
  EXPECT_NE(stored("budgets").find(R"("groceries":100.01)"), std::string::npos);

  // Discarded: the group goes and its budget with it, nothing moves.
  mutate("/api/settings", R"({"categoryGroups":{"food":["groceries"],"home":["groceries"],)"
                          R"("fun":["groceries"]},"groupBudgets":{"fun":{"groceries":40}}})");
  // The held-back action may also be the removal of a whole group. It names its group, so no
  // selected group is sent here.
  htmxPost(client(), kGroup, "budgetMove=discard%7Cspending%3Aremove-group%3Afun");
  EXPECT_EQ(stored("categoryGroups").find("fun"), std::string::npos);
  // The discarded 40 must not turn up in food or home, which both still hold groceries.
  EXPECT_EQ(stored("groupBudgets"), "{}");
}

} // namespace
} // namespace quorrel::web::testing
