// Mutations from pages: the result with its success toast, a refusal with its message, field and
// status, and the payload forms a page may send.
#include "client/core/json.h"
#include "tests/web/web_fixture.h"

namespace quorrel::web::testing {
namespace {

using MutationTest = WebClientTest;

// Posts mutations to /api/ and a resource name, then checks the status, the JSON body and the
// toast in the HX-Trigger header against each other. toastOf takes the toast from an answer and
// successToast builds the exact JSON expected, so toasts are compared as whole strings. Where a
// test needs a record's id, it reads it from the answer that created the record. The last test
// installs a guard that steps in before the mutation and answers in its place.
constexpr std::string_view kChecking =
    R"({"op":"create","kind":"bank","name":"Checking","openingBalance":1200,"currency":"USD"})";

// A missing header becomes an empty string, which equals none of the expected toasts, so the
// comparison fails and prints what was there.
std::string toastOf(const Response& response) {
  return std::string(response.header("HX-Trigger").value_or(""));
}

// The message is pasted in as it stands, so it must hold nothing that JSON or the header would
// escape, such as quotes, backslashes or characters beyond ASCII.
std::string successToast(std::string_view message) {
  return R"({"quorrel:toast":{"tone":"success","message":")" + std::string(message) + "\"}}";
}

TEST_F(MutationTest, ASuccessAnswersTheResultWithTheOperationsMessage) {
  const Response created = post("/api/accounts", kChecking);
  EXPECT_EQ(created.status, 200);
  EXPECT_EQ(created.header("Content-Type").value_or(""), kJsonType);
  EXPECT_EQ(toastOf(created), successToast("Account added."));
  const json::Document result = json::parse(created.body);
  EXPECT_TRUE(result["ok"].GetBool());
  EXPECT_EQ(std::string(result["account"]["name"].GetString()), "Checking");

  // The transaction below is booked on this account, so its id is spliced into that payload.
  const std::string accountId = result["account"]["id"].GetString();
  struct Case {
    std::string_view resource;
    std::string payload;
    std::string_view message;
  };
  // The last two cases change nothing and still count as successes: no payee is called "Nobody",
  // and the list of drafts is empty. Each has wording for that outcome.
  const Case cases[] = {
      {"transactions",
       R"({"op":"create","type":"payment","method":"card","date":"2026-12-14","amount":12.5,)"
       R"("category":"groceries","accountId":")" +
           accountId + "\"}",
       "Transaction added."},
      {"settings", R"({"nickname":"Sam"})", "Settings saved."},
      {"goals", R"({"op":"create","name":"Rainy day","target":1000})", "Goal added."},
      {"payees", R"({"op":"merge","to":"Corner shop","from":["Nobody"]})",
       "No transactions matched those payees."},
      {"import", R"({"drafts":[]})", "Imported 0 transactions."},
  };
  for (const Case& mutation : cases) {
    const Response response = post("/api/" + std::string(mutation.resource), mutation.payload);
    EXPECT_EQ(response.status, 200) << mutation.resource << ": " << response.body;
    EXPECT_EQ(toastOf(response), successToast(mutation.message)) << mutation.resource;
  }
}

TEST_F(MutationTest, ARefusalAnswers422WithItsMessageAndField) {
  // The name is left out, and the refusal must point at that field so that a page can mark the
  // right input.
  const Response refused =
      post("/api/accounts", R"({"op":"create","kind":"bank","currency":"USD"})");
  EXPECT_EQ(refused.status, 422);
  const json::Document body = json::parse(refused.body);
  EXPECT_FALSE(body["ok"].GetBool());
  // The wording is taken from the body and then expected in the toast, so it may change freely as
  // long as both places say the same.
  const std::string message = body["error"].GetString();
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(std::string(body["field"].GetString()), "name");
  EXPECT_EQ(toastOf(refused), R"({"quorrel:toast":{"tone":"error","message":")" + message + "\"}}");
  // Nothing was stored.
  EXPECT_EQ(get("/").body.find("account-row"), std::string::npos);
}

TEST_F(MutationTest, OtherFailuresReadTheSameAndAnswer500) {
  // An unknown operation, and a record that is gone where that is not a refusal of its own.
  for (const std::string_view payload : {std::string_view(R"({"op":"explode"})"),
                                         std::string_view(R"({"op":"confirm","id":"gone"})")}) {
    const Response failed = post("/api/transactions", payload);
    EXPECT_EQ(failed.status, 500) << payload;
    // Parsing and writing the body back removes differences in spacing. Comparing the whole text
    // also shows that there is no field member here, unlike in a 422.
    EXPECT_EQ(json::stringify(json::parse(failed.body)),
              R"({"ok":false,"error":"Something went wrong."})");
    EXPECT_EQ(toastOf(failed),
              R"({"quorrel:toast":{"tone":"error","message":"Something went wrong."}})");
  }
}

TEST_F(MutationTest, ThePayloadComesAsJsonOrAsTheFormFieldPayload) {
  // The payload field decodes to {"nickname":"Sam Lee"}: %7B and %7D are the braces, %22 the
  // quotes, %3A the colon, and + a space. The second field must not get in the way.
  const Response form =
      postForm("/api/settings", "payload=%7B%22nickname%22%3A%22Sam+Lee%22%7D&ignored=1");
  EXPECT_EQ(form.status, 200) << form.body;
  EXPECT_EQ(toastOf(form), successToast("Settings saved."));

  ::testing::internal::CaptureStderr();
  // Text that does not parse and JSON that is not an object both answer 400, before the question
  // of what the settings accept. A well-formed payload for an unknown resource answers 404
  // instead.
  const Response notJson = post("/api/settings", "nickname=Sam");
  const Response notAnObject = post("/api/settings", "[1]");
  const Response unknownResource = post("/api/wallets", "{}");
  // Reading the capture also ends it, so the three posts come first.
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(notJson.status, 400);
  EXPECT_EQ(notAnObject.status, 400);
  EXPECT_EQ(unknownResource.status, 404);
  EXPECT_NE(log.find("[web] no resource /api/wallets"), std::string::npos);
}

TEST_F(MutationTest, DeletingAPendingEntryRejectsIt) {
  const Response pending =
      post("/api/transactions",
           R"({"op":"create","type":"payment","method":"card",)"
           R"("date":"2026-12-14","amount":34,"category":"shopping","pending":true})");
  ASSERT_EQ(pending.status, 200) << pending.body;
  const std::string id = json::parse(pending.body)["transaction"]["id"].GetString();
  const Response settled =
      post("/api/transactions", R"({"op":"create","type":"payment","method":"card",)"
                                R"("date":"2026-12-14","amount":5,"category":"shopping"})");
  const std::string settledId = json::parse(settled.body)["transaction"]["id"].GetString();

  // Both deletes send the same operation with nothing but an id, so the different wording can only
  // come from the state of the stored entry.
  EXPECT_EQ(toastOf(post("/api/transactions", R"({"op":"delete","id":")" + id + "\"}")),
            successToast("Pending transaction rejected."));
  EXPECT_EQ(toastOf(post("/api/transactions", R"({"op":"delete","id":")" + settledId + "\"}")),
            successToast("Transaction deleted."));
}

TEST_F(MutationTest, TheGuardOfMutationsCanRefuseAndSendThePageElsewhere) {
  std::string askedFrom;
  // The guard writes to askedFrom by reference, so that string must outlive each mutation the
  // client handles while the guard is set. The page is copied into it because a view need not stay
  // valid after the call.
  client().setMutationGuard([&](std::string_view page) -> std::optional<MutationRefusal> {
    askedFrom = page;
    return MutationRefusal{"Finish setting up your account first.", "/welcome/personal"};
  });
  Request request = requestFor("POST", "/api/settings");
  // Assigning replaces whatever headers the request had, so it carries just these two.
  request.headers = {{"Content-Type", "application/json"},
                     {"HX-Current-URL", "quorrel://app/calendar?month=2026-12"}};
  request.body = R"({"nickname":"Sam"})";
  const Response refused = client().handle(request);
  EXPECT_EQ(askedFrom, "/calendar");
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.header("HX-Redirect").value_or(""), "/welcome/personal");
  EXPECT_EQ(toastOf(refused), R"({"quorrel:toast":{"tone":"error","message":")"
                              R"(Finish setting up your account first."}})");
}

} // namespace
} // namespace quorrel::web::testing
