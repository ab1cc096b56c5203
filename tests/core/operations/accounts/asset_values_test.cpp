// Manual assets: recorded values and their sale; transfers logged and removed.
#include "client/core/json_access.h"
#include "tests/core/operations/accounts/operation_fixture.h"

namespace quorrel::testing {
namespace {

// Tests manual assets, whose worth comes from a dated list of values, and the transfers that move
// money between accounts. Tests send operations through run and read the stored history, balances
// and transfers back. The latest dated value serves as the asset's balance, so recording,
// replacing or removing a point can change it. A sale joins both parts: it records a zero value
// and logs a transfer to the receiving account. The fixture holds one suitable asset and account,
// plus others that are archived, worthless or in another currency for the refusals.
class AssetValues : public OperationTest {
protected:
  AssetValues() {
    load(R"({"settings":{"homeCurrency":"USD","foreignCurrency":"EUR"},"accounts":[
      {"id":"house","name":"House","kind":"asset","openingBalance":200,"currency":"USD","active":true,
       "valueHistory":[{"date":"2026-01-01","value":100},{"date":"2026-06-01","value":200}]},
      {"id":"sold","name":"Boat","kind":"asset","openingBalance":0,"currency":"USD","active":true,
       "valueHistory":[{"date":"2026-01-01","value":0}]},
      {"id":"old","name":"Old car","kind":"asset","openingBalance":9,"currency":"USD","active":false,
       "valueHistory":[{"date":"2026-01-01","value":9}]},
      {"id":"checking","name":"Checking","kind":"bank","openingBalance":0,"currency":"USD","active":true},
      {"id":"closed","name":"Closed","kind":"bank","openingBalance":0,"currency":"USD","active":false},
      {"id":"euro","name":"Euro","kind":"bank","openingBalance":0,"currency":"EUR","active":true}]})");
  }
  // The account must have a value history: the member lookup gives a null pointer when the field
  // is absent, and it is dereferenced here without a check.
  std::string history(std::string_view id) const {
    return text(*json::member(record("accounts", id), "valueHistory"));
  }
};

TEST_F(AssetValues, TheLatestRecordedValueIsTheAssetsValue) {
  // A point dated before the latest one is sorted into place by date. The balance stays 200,
  // because June is still the newest value.
  run(Resource::Accounts, R"({"op":"setValuePoint","id":"house","date":"2026-03-01","value":150})");
  EXPECT_EQ(history("house"),
            R"([{"date":"2026-01-01","value":100},{"date":"2026-03-01","value":150},)"
            R"({"date":"2026-06-01","value":200}])");
  EXPECT_EQ(balance("house"), 200);
  // June already has a value, so it is replaced rather than added a second time. The amount may be
  // sent as a string.
  const json::Value& result =
      run(Resource::Accounts,
          R"({"op":"setValuePoint","id":"house","date":"2026-06-01","value":"250"})");
  EXPECT_EQ(balance("house"), 250);
  EXPECT_EQ(text(*json::member(result, "account")), text("accounts", "house"));

  run(Resource::Accounts, R"({"op":"removeValuePoint","id":"house","date":"2026-06-01"})");
  // With June removed, March is the latest point, so the balance falls back to 150.
  EXPECT_EQ(balance("house"), 150);
  const std::string before = text("accounts", "house");
  // Removing a date that was not recorded is accepted and leaves the record as it was, so
  // repeating a removal does no harm.
  run(Resource::Accounts, R"({"op":"removeValuePoint","id":"house","date":"2020-01-01"})");
  EXPECT_EQ(text("accounts", "house"), before);
}

TEST_F(AssetValues, RefusesValuesThatCannotBeRecorded) {
  // The first date has the right form but does not exist in the calendar, and 16 December is one
  // day after the tests' today. Negative and missing values share a message. The asset in the last
  // row has a single point, and removing it would leave no value to take the balance from.
  const struct {
    const char* payload;
    const char* message;
  } cases[] = {
      {R"({"op":"setValuePoint","id":"house","date":"2026-02-30","value":1})",
       "A valid date (YYYY-MM-DD) is required."},
      {R"({"op":"setValuePoint","id":"house","date":"2026-12-16","value":1})",
       "Recorded values can’t be dated in the future."},
      {R"({"op":"setValuePoint","id":"house","date":"2026-12-01","value":-1})",
       "Value must be zero or a positive amount."},
      {R"({"op":"setValuePoint","id":"house","date":"2026-12-01"})",
       "Value must be zero or a positive amount."},
      {R"({"op":"setValuePoint","id":"house","date":"2026-12-01","value":1e13})",
       "That value looks too large. Double-check it."},
      {R"({"op":"setValuePoint","id":"gone","date":"2026-12-01","value":1})", "Account not found."},
      {R"({"op":"setValuePoint","id":"checking","date":"2026-12-01","value":1})",
       "Value history applies to manual assets only."},
      {R"({"op":"removeValuePoint","id":"house"})", "A date is required."},
      {R"({"op":"removeValuePoint","id":"gone","date":"2026-01-01"})", "Account not found."},
      {R"({"op":"removeValuePoint","id":"checking","date":"2026-01-01"})",
       "Value history applies to manual assets only."},
      {R"({"op":"removeValuePoint","id":"sold","date":"2026-01-01"})",
       "An asset needs at least one recorded value. Edit this one instead of removing it."},
  };
  for (const auto& refused : cases)
    expectRefused(Resource::Accounts, refused.payload, refused.message);
}

TEST_F(AssetValues, SellingAnAssetZeroesItAndMovesTheProceeds) {
  const json::Value& result =
      run(Resource::Accounts,
          R"({"op":"sellAsset","id":"house","toAccountId":"checking","proceeds":"240"})");
  // The sale adds a zero under today's date and keeps the earlier values, so the past worth of the
  // house can still be read.
  EXPECT_EQ(history("house"),
            R"([{"date":"2026-01-01","value":100},{"date":"2026-06-01","value":200},)"
            R"({"date":"2026-12-15","value":0}])");
  // The balance is 0 and not -240: the transfer out of the asset does not count against it, since
  // its worth comes from the history alone.
  EXPECT_EQ(balance("house"), 0);
  EXPECT_TRUE(json::isTrue(record("accounts", "house"), "active")) << "archived separately";
  EXPECT_EQ(text("transfers", countedId(1)),
            R"({"id":")" + countedId(1) +
                R"(","date":"2026-12-15","fromAccountId":"house",)"
                R"("toAccountId":"checking","amount":240,"currency":"USD","note":"Sold House",)"
                R"("createdAt":"2026-12-15T10:00:00.000Z"})");
  EXPECT_EQ(text(*json::member(result, "transfer")), text("transfers", countedId(1)));
  // Checking receives the agreed proceeds of 240, not the last recorded value of 200.
  EXPECT_EQ(balance("checking"), 240);
}

TEST_F(AssetValues, RefusesSalesThatCannotHappen) {
  // Some rows show which check comes first. Selling checking into the euro account would also fail
  // on currency, but the message is about the kind. The old car still has a value of 9, so it is
  // refused for being archived. A missing target, a closed one and another asset share one
  // message, because none of them can take the money.
  const struct {
    const char* payload;
    const char* message;
  } cases[] = {
      {R"({"op":"sellAsset","id":"house","proceeds":5})",
       "Pick the account the proceeds landed in."},
      {R"({"op":"sellAsset","id":"house","toAccountId":"checking","proceeds":0})",
       "Enter the sale proceeds as a positive amount."},
      {R"({"op":"sellAsset","id":"house","toAccountId":"checking","proceeds":1000000000001})",
       "That amount looks too large. Double-check it."},
      {R"({"op":"sellAsset","id":"gone","toAccountId":"checking","proceeds":5})",
       "Account not found."},
      {R"({"op":"sellAsset","id":"checking","toAccountId":"euro","proceeds":5})",
       "Only a manual asset can be sold this way."},
      {R"({"op":"sellAsset","id":"old","toAccountId":"checking","proceeds":5})",
       "This asset is already archived."},
      {R"({"op":"sellAsset","id":"sold","toAccountId":"checking","proceeds":5})",
       "This asset has no recorded value left to sell."},
      {R"({"op":"sellAsset","id":"house","toAccountId":"closed","proceeds":5})",
       "Pick the account the proceeds landed in."},
      {R"({"op":"sellAsset","id":"house","toAccountId":"sold","proceeds":5})",
       "Pick the account the proceeds landed in."},
      {R"({"op":"sellAsset","id":"house","toAccountId":"euro","proceeds":5})",
       "Proceeds must land in an account in the same currency."},
  };
  for (const auto& refused : cases)
    expectRefused(Resource::Accounts, refused.payload, refused.message);
}

TEST_F(AssetValues, TransfersAreLoggedCleanAndRemovedById) {
  // The payload names no currency. Both currencies are filled in from the two accounts, the amount
  // is turned from text into a number, and the note is trimmed. The figures agree with each other:
  // 110 / 1.1 = 100.
  const json::Value& result =
      run(Resource::Accounts,
          R"({"op":"addTransfer","fromAccountId":"checking","toAccountId":"euro",
      "date":"2026-12-01","amount":"110","toAmount":100,"rate":1.1,"note":" rent "})");
  const std::string id = countedId(1);
  EXPECT_EQ(
      text("transfers", id),
      R"({"id":")" + id +
          R"(","date":"2026-12-01","fromAccountId":"checking","toAccountId":)"
          R"("euro","amount":110,"currency":"USD","toCurrency":"EUR","toAmount":100,"rate":1.1,)"
          R"("note":"rent","createdAt":"2026-12-15T10:00:00.000Z"})");
  EXPECT_EQ(text(*json::member(result, "transfer")), text("transfers", id));
  // A sale logs a transfer out of an asset itself, but one entered by hand is refused, since the
  // asset's value would not follow it.
  expectRefused(
      Resource::Accounts,
      R"({"op":"addTransfer","fromAccountId":"checking","toAccountId":"house","date":"2026-12-01","amount":1})",
      "A manual asset holds a value, not a balance — it can’t send or receive transfers.");

  run(Resource::Accounts, R"({"op":"deleteTransfer","id":")" + id + R"("})");
  // The empty list also shows that the refused transfer above left nothing behind.
  EXPECT_TRUE(list("transfers").Empty());
  // An unknown id is an error here, whereas removing an unrecorded value date is accepted without
  // effect.
  expectFailure(Resource::Accounts, R"({"op":"deleteTransfer","id":"gone"})",
                "Transfer not found.");
  expectFailure(Resource::Accounts, R"({"op":"deleteTransfer"})", "Missing transfer id.");
}

} // namespace
} // namespace quorrel::testing
