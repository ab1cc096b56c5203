// Who may change an account in a shared household.
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/core/operations/accounts/household_members.h"
#include "tests/core/operations/accounts/operation_fixture.h"

namespace quorrel::testing {
namespace {

using operations::HouseholdRoles;

TEST(EditRight, FollowsTheCreatorAndTheMemberList) {
  // Three households: one where the creator bob is still a member, one he has left, and one that
  // has no owner at all.
  const HouseholdRoles withCreator = {{"ann", "owner"}, {"bob", "member"}};
  const HouseholdRoles creatorLeft = {{"ann", "owner"}, {"cat", "member"}};
  const HouseholdRoles justBob = {{"bob", "member"}};
  const struct {
    const char* account;
    const char* user;
    // An empty optional means that no member list is known, which is not the same as a list
    // without the creator. Without a list, ann may not edit bob's account even though she would be
    // the owner.
    std::optional<HouseholdRoles> roles;
    bool allowed;
  } cases[] = {
      {R"({"kind":"cash","createdBy":"bob"})", "cat", withCreator, true},
      {R"({"kind":"bank","createdBy":"bob"})", "local", withCreator, true},
      {R"({"kind":"bank","createdBy":"bob"})", "", withCreator, true},
      {R"({"kind":"bank","createdBy":"bob"})", "bob", std::nullopt, true},
      {R"({"kind":"bank","createdBy":"bob"})", "ann", std::nullopt, false},
      {R"({"kind":"bank","createdBy":"bob"})", "ann", withCreator, false},
      {R"({"kind":"bank","createdBy":"bob"})", "ann", creatorLeft, true},
      {R"({"kind":"bank","createdBy":"bob"})", "cat", creatorLeft, false},
      {R"({"kind":"bank"})", "cat", std::nullopt, true},
      {R"({"kind":"bank"})", "ann", withCreator, true},
      {R"({"kind":"bank"})", "bob", withCreator, false},
      {R"({"kind":"bank"})", "bob", justBob, true},
  };
  // The rows show the order of the rules. Cash accounts and the users "local" and "" pass at once.
  // Otherwise the creator decides; once he is off the list, the owner takes over, but an ordinary
  // member does not. An account with no creator belongs to the owner if there is one, and to
  // everyone if there is no owner or no list.
  for (const auto& check : cases) {
    const json::Document account = json::parse(check.account);
    EXPECT_EQ(operations::canEditAccount(account, check.user, check.roles), check.allowed)
        << check.account << " for " << check.user;
  }
}

class EditRightOperations : public OperationTest {};

TEST_F(EditRightOperations, RefuseEveryChangeToSomeoneElsesAccount) {
  // The car has two value points, so removing one still leaves a history. The third account names
  // no creator, so in the asset sale only the car's creator can be the reason for the refusal.
  load(R"({"accounts":[
    {"id":"bobs","name":"Bob's","kind":"bank","openingBalance":1,"currency":"USD","active":true,
     "createdBy":"bob","reconciledBalance":1,"reconciledOn":"2026-12-01"},
    {"id":"car","name":"Car","kind":"asset","openingBalance":1,"currency":"USD","active":true,
     "createdBy":"bob","valueHistory":[{"date":"2026-01-01","value":1},{"date":"2026-02-01","value":1}]},
    {"id":"other","name":"Other","kind":"bank","openingBalance":1,"currency":"USD","active":true}]})");
  // Being the owner does not help ann here, because bob is still a member. Without bob in this
  // list the same payloads would no longer be refused for this reason.
  operations::setHouseholdRoles(HouseholdRoles{{"ann", "owner"}, {"bob", "member"}});
  const char* payloads[] = {
      R"({"op":"update","id":"bobs","kind":"bank","name":"Mine","openingBalance":1,"currency":"USD"})",
      R"({"op":"delete","id":"bobs"})",
      R"({"op":"archive","id":"bobs"})",
      R"({"op":"unarchive","id":"bobs"})",
      R"({"op":"reconcile","id":"bobs","balance":5,"asOf":"2026-12-01"})",
      R"({"op":"reReconcile","id":"bobs"})",
      R"({"op":"setValuePoint","id":"car","date":"2026-12-01","value":2})",
      R"({"op":"removeValuePoint","id":"car","date":"2026-01-01"})",
      R"({"op":"sellAsset","id":"car","toAccountId":"other","proceeds":2})",
  };
  // The last argument is the acting user. One message for all nine payloads shows that each
  // operation applies the same rule, including those that only touch reconciliation or value
  // history.
  for (const char* payload : payloads)
    expectRefused(Resource::Accounts, payload,
                  "Only the person who added this account can edit it.", "ann");
  // The creator sends a payload that ann was just refused, and it works. So the refusals came from
  // the user and not from the payload or the account.
  run(Resource::Accounts, R"({"op":"archive","id":"bobs"})", "bob");
  EXPECT_FALSE(json::isTrue(record("accounts", "bobs"), "active"));
}

} // namespace
} // namespace quorrel::testing
