// Tests of the key service client against a stand-in key service on a loopback port.
#include "client/core/json_access.h"
#include "client/core/service/service_client.h"
#include "client/security/key_service_client.h"
#include "client/security/key_service_errors.h"
#include "tests/core/service/loopback_server.h"

#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quorrel::security {
namespace {

using service::ServiceClient;

// What the stand-in saw of one request.
struct Seen {
  std::string path;
  // Tells the tests which function the client named in the "fn" member of the body.
  std::string function; // empty for the recovery key
  std::string params;   // the params object as JSON text
  // The whole header value, including its "Bearer " prefix.
  std::string authorization;
};

using Answer = std::function<void(const Seen&, httplib::Response&)>;

void answerWith(httplib::Response& response, int status, std::string_view body) {
  response.status = status;
  response.set_content(std::string(body), "application/json");
}

// Wraps the given JSON as the "result" member of a 200 answer. The lambda keeps its own copy of
// the text, because it runs later, on a server thread, when the argument is gone.
Answer result(std::string resultJson) {
  return [resultJson](const Seen&, httplib::Response& response) {
    answerWith(response, 200, R"({"result":)" + resultJson + "}");
  };
}

// The short constants are easy to follow in both forms: 04 01 is "\x0401" as a parameter and
// "BAE=" in a result.
const std::vector<std::uint8_t> kPublicKey = {0x04, 0x01};
const std::vector<std::uint8_t> kWrapped = {0xaa};
const std::vector<std::uint8_t> kSalt = {0x5a};
// Base64 "3q0=" in the answers below.
const std::vector<std::uint8_t> kDekWrapped = {0xde, 0xad};
// Needs '+' and '/' in Base64.
const std::vector<std::uint8_t> kMixedBytes = {0xfb, 0xff, 0xbf};
constexpr std::string_view kKeyId = "6f9619ff-8b86-4d01-b42d-00c04fc964ff";
// Belongs to the 65-byte key 04 01 02 ... 40 (hexadecimal); RecoveryKeyTest computes it from those
// bytes.
constexpr std::string_view kFingerprint = "0ed3a6ab957ff6f5";

// Gives each test its own server, service client and key client. One handler records each request
// and then replies with the answer set at that moment, so a test sets an answer, makes a call, and
// reads back what was sent.
class KeyServiceClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto record = [this](const httplib::Request& request, httplib::Response& response) {
      Seen seen{request.path, {}, {}, request.get_header_value("authorization")};
      // Fetching the recovery key sends no body, so function and params stay empty for it.
      if (!request.body.empty()) {
        json::Document call = json::parse(request.body);
        seen.function = json::stringMember(call, "fn");
        if (const json::Value* params = json::member(call, "params"))
          seen.params = json::stringify(*params);
      }
      Answer answer;
      {
        // Handlers run on server threads while the test reads and changes these members. Recording
        // the request and copying the answer under one lock pairs each request with the answer in
        // force when it came.
        std::lock_guard guard(lock_);
        seen_.push_back(seen);
        answer = answer_;
      }
      // Runs the copy after the lock is released, so an answer may take its time without blocking
      // seen() or answer().
      answer(seen, response);
    };
    // Both routes are registered before start(), so no request can arrive while they are being
    // added.
    server_.server().Post(std::string(kKeysPath), record);
    server_.server().Get(std::string(kRecoveryPublicKeyPath), record);
    server_.start();
    service_ = std::make_unique<ServiceClient>(service::ServiceSettings{
        .origin = server_.origin(), .plainHttp = service::PlainHttp::AllowedOnLoopback});
    // The tests expect this token back as "Bearer token-1".
    service_->setAccessToken("token-1");
    keys_ = std::make_unique<KeyServiceClient>(*service_);
  }

  // Replaces the answer for later requests; it stays in force until the next call, however many
  // requests come.
  void answer(Answer answer) {
    std::lock_guard guard(lock_);
    answer_ = std::move(answer);
  }

  // Returns a copy, so that a test can go through the list without holding the lock.
  std::vector<Seen> seen() {
    std::lock_guard guard(lock_);
    return seen_;
  }

  // Declared before the server, so they outlive its threads.
  std::mutex lock_;
  std::vector<Seen> seen_;
  // Until a test sets its own answer, each request succeeds with {"result":null}.
  Answer answer_ = result("null");
  service::testing::LoopbackServer server_;
  std::unique_ptr<ServiceClient> service_;
  // Declared after service_ and so destroyed before it, as it was built on that object.
  std::unique_ptr<KeyServiceClient> keys_;
};

// Makes each call once against the default null result and compares the JSON sent. The comparison
// is of text, so member order, number form and explicit nulls count as well as values.
TEST_F(KeyServiceClientTest, SendsEveryFunctionWithItsParametersInTheirWireForms) {
  // Used for first setup and for a key pair reset. Setup sends a key id and an algorithm number in
  // addition.
  const KeyPairUpload upload{kPublicKey, {kWrapped, kSalt, 600000}, kDekWrapped};
  // The document and a member's copy carry the same bytes: hexadecimal as a parameter of its
  // own, Base64 inside the list.
  const MemberDekCopy copies[] = {{"u1", kMixedBytes}};
  struct Case {
    // Takes the client as const, so a method listed here has to be callable on a const client.
    std::function<void(const KeyServiceClient&)> invoke;
    std::string_view function;
    std::string_view params;
  };
  // In the expected JSON "\\x" is an escaped backslash, so the value sent is \x followed by
  // hexadecimal digits. Some members come from the client and not from the caller: p_algorithm is
  // 1 for setup, and p_server_key_version is 1 for the server copy.
  const Case cases[] = {
      {[&](auto& keys) { keys.initKeys(upload, kKeyId); }, "finance_init_keys",
       R"({"p_public_key":"\\x0401","p_private_key_wrapped":"\\xaa","p_kdf_salt":"\\x5a",)"
       R"("p_kdf_iterations":600000,"p_dek_wrapped":"\\xdead",)"
       R"("p_dek_key_id":"6f9619ff-8b86-4d01-b42d-00c04fc964ff","p_algorithm":1})"},
      {[](auto& keys) { keys.getMyKeys(); }, "finance_get_my_keys", "{}"},
      {[](auto& keys) {
         // The expected version, 3, goes along with the new wrapping; no data-key copy is sent,
         // since the data key does not change.
         keys.rewrapPrivateKey(3, {kWrapped, kSalt, 600000});
       },
       "finance_rewrap_private_key",
       R"({"p_expected_kek_version":3,"p_private_key_wrapped":"\\xaa","p_kdf_salt":"\\x5a",)"
       R"("p_kdf_iterations":600000})"},
      {[&](auto& keys) { keys.resetMyKeypair(upload); }, "finance_reset_my_keypair",
       R"({"p_public_key":"\\x0401","p_private_key_wrapped":"\\xaa","p_kdf_salt":"\\x5a",)"
       R"("p_kdf_iterations":600000,"p_dek_wrapped":"\\xdead"})"},
      {[](auto& keys) { keys.claimOwner(); }, "finance_claim_owner", "{}"},
      {[](auto& keys) { keys.getMemberPublicKey("ann@example.com"); }, "finance_get_member_pubkey",
       R"({"p_email":"ann@example.com"})"},
      {[](auto& keys) { keys.addMember("u2", kDekWrapped, kKeyId); }, "finance_add_member",
       R"({"p_member_user_id":"u2","p_dek_wrapped":"\\xdead",)"
       R"("p_dek_key_id":"6f9619ff-8b86-4d01-b42d-00c04fc964ff"})"},
      {[](auto& keys) { keys.listMembers(); }, "finance_list_members", "{}"},
      {[](auto& keys) { keys.requestMemberRecovery(kPublicKey); },
       "finance_request_member_recovery", R"({"p_new_public_key":"\\x0401"})"},
      {[](auto& keys) { keys.listRecoveryRequests(); }, "finance_list_recovery_requests", "{}"},
      {[](auto& keys) { keys.completeMemberRecovery("u2", kDekWrapped, kKeyId); },
       "finance_complete_member_recovery",
       R"({"p_user_id":"u2","p_dek_wrapped":"\\xdead",)"
       R"("p_dek_key_id":"6f9619ff-8b86-4d01-b42d-00c04fc964ff"})"},
      {[&](auto& keys) {
         // Full rotation. The same three bytes go out as "\xfbffbf" for the document and as "+/+/"
         // inside the list of member copies.
         keys.rotateDek({.expectedVersion = 7,
                         .newDekKeyId = kKeyId,
                         .docEnc = kMixedBytes,
                         .wraps = copies,
                         .revokedUserId = "u3",
                         .serverWrapped = std::span<const std::uint8_t>(kDekWrapped),
                         .serverKeyFingerprint = kFingerprint});
       },
       "finance_rotate_dek",
       R"({"p_expected_version":7,"p_new_dek_key_id":"6f9619ff-8b86-4d01-b42d-00c04fc964ff",)"
       R"("p_doc_enc":"\\xfbffbf","p_wraps":[{"userId":"u1","dekWrapped":"+/+/"}],)"
       R"("p_revoked_user_id":"u3","p_server_wrapped":"\\xdead",)"
       R"("p_server_key_fingerprint":"0ed3a6ab957ff6f5"})"},
      // Without a server copy the fingerprint has nothing to describe.
      {[&](auto& keys) {
         // The revoked user and the server copy are left out here and go as explicit nulls, while
         // the fingerprint's member is absent altogether.
         keys.rotateDek({.expectedVersion = 7,
                         .newDekKeyId = kKeyId,
                         .docEnc = kMixedBytes,
                         .wraps = copies,
                         .serverKeyFingerprint = kFingerprint});
       },
       "finance_rotate_dek",
       R"({"p_expected_version":7,"p_new_dek_key_id":"6f9619ff-8b86-4d01-b42d-00c04fc964ff",)"
       R"("p_doc_enc":"\\xfbffbf","p_wraps":[{"userId":"u1","dekWrapped":"+/+/"}],)"
       R"("p_revoked_user_id":null,"p_server_wrapped":null})"},
      {[](auto& keys) { keys.setServerWrap(kDekWrapped, kKeyId, kFingerprint); },
       "finance_set_server_wrap",
       R"({"p_dek_wrapped":"\\xdead","p_dek_key_id":"6f9619ff-8b86-4d01-b42d-00c04fc964ff",)"
       R"("p_server_key_version":1,"p_server_key_fingerprint":"0ed3a6ab957ff6f5"})"},
      {[](auto& keys) { keys.setServerWrap(kDekWrapped, kKeyId, std::nullopt); },
       "finance_set_server_wrap",
       R"({"p_dek_wrapped":"\\xdead","p_dek_key_id":"6f9619ff-8b86-4d01-b42d-00c04fc964ff",)"
       R"("p_server_key_version":1})"},
      {[](auto& keys) { keys.getServerWrap(); }, "finance_get_server_wrap", "{}"},
      {[](auto& keys) { keys.enableAdvanced(); }, "finance_enable_advanced", "{}"},
      {[](auto& keys) { keys.setRecoveryCode(kDekWrapped, kSalt, 200000, kKeyId); },
       "finance_set_recovery_code",
       R"({"p_wrapped_dek":"\\xdead","p_kdf_salt":"\\x5a","p_kdf_iterations":200000,)"
       R"("p_dek_key_id":"6f9619ff-8b86-4d01-b42d-00c04fc964ff"})"},
      {[](auto& keys) { keys.getRecoveryCode(); }, "finance_get_recovery_code", "{}"},
  };
  // Runs all calls before checking any, so the requests stand in table order. A call that threw on
  // a null result would end the test here.
  for (const Case& c : cases)
    c.invoke(*keys_);

  const std::vector<Seen> requests = seen();
  // One request for each case. The loop indexes both lists with the same number, so a difference
  // has to stop the test.
  ASSERT_EQ(requests.size(), std::size(cases));
  for (std::size_t at = 0; at < requests.size(); ++at) {
    SCOPED_TRACE(cases[at].function);
    EXPECT_EQ(requests[at].path, kKeysPath);
    EXPECT_EQ(requests[at].function, cases[at].function);
    EXPECT_EQ(requests[at].params, cases[at].params);
    EXPECT_EQ(requests[at].authorization, "Bearer token-1");
  }
}

// Parameters travel as hexadecimal literals but results carry Base64. This record uses the
// constants above: "qg==" is aa and "Wg==" is 5a.
TEST_F(KeyServiceClientTest, ReadsTheKeyRecordsFromBase64Results) {
  answer(result(R"({"acctId":"a1","publicKey":"BAE=","privateKeyWrapped":"qg==",)"
                R"("kdfSalt":"Wg==","kdfIterations":600000,"kekVersion":2,"dekWrapped":"3q0=",)"
                R"("dekKeyId":"6f9619ff-8b86-4d01-b42d-00c04fc964ff"})"));
  const ServerKeyRecord keys = keys_->getMyKeys();
  EXPECT_EQ(keys.acctId, "a1");
  EXPECT_EQ(keys.publicKey, kPublicKey);
  EXPECT_EQ(keys.privateKeyWrapped, kWrapped);
  EXPECT_EQ(keys.kdfSalt, kSalt);
  EXPECT_EQ(keys.kdfIterations, 600000);
  EXPECT_EQ(keys.kekVersion, 2);
  EXPECT_EQ(keys.dekWrapped, kDekWrapped);
  EXPECT_EQ(keys.dekKeyId, kKeyId);
  EXPECT_TRUE(keys.setUp());

  // Keys are set up only with both the public key and the user's data-key copy.
  answer(result(R"({"acctId":"a1","publicKey":"BAE=","dekWrapped":null,"kekVersion":null})"));
  const ServerKeyRecord halfway = keys_->getMyKeys();
  EXPECT_FALSE(halfway.setUp());
  // A null version reads as no value, not as 0.
  EXPECT_FALSE(halfway.kekVersion);
  answer(result("null"));
  // A null result gives an empty record and no error, which is how an account without keys looks.
  EXPECT_FALSE(keys_->getMyKeys().publicKey);

  // Damaged bytes are an error, never read as keys that were never set up.
  answer(result(R"({"publicKey":"BAE=","dekWrapped":"3q0*"})"));
  try {
    // "*" is outside the Base64 alphabet. The error names the field, so a damaged copy cannot be
    // mistaken for the null in the halfway record above.
    keys_->getMyKeys();
    FAIL() << "an undecodable byte string was accepted";
  } catch (const KeyAnswerError& error) {
    EXPECT_EQ(error.field(), "dekWrapped");
  }
}

// Reads each remaining kind of record, with values that are absent, null or of the wrong type
// where the reader has to tell them apart.
TEST_F(KeyServiceClientTest, ReadsTheOtherRecords) {
  answer(result(R"({"tier":"recoverable","dekWrapped":"3q0=","dekKeyId":"k1",)"
                R"("serverKeyVersion":1,"serverKeyFingerprint":"0ed3a6ab957ff6f5"})"));
  const ServerCopyRecord copy = keys_->getServerWrap();
  EXPECT_EQ(copy.tier, "recoverable");
  EXPECT_EQ(copy.dekWrapped, kDekWrapped);
  EXPECT_EQ(copy.dekKeyId, "k1");
  EXPECT_EQ(copy.serverKeyVersion, 1);
  // The flag says whether the member was in the answer at all, apart from its value. The two
  // answers that follow give null and nothing: both leave the fingerprint empty, but the flag is
  // true for null and false for nothing.
  EXPECT_TRUE(copy.serverKeyFingerprintReported);
  EXPECT_EQ(copy.serverKeyFingerprint, kFingerprint);

  answer(result(R"({"tier":"recoverable","dekWrapped":"3q0=","serverKeyFingerprint":null})"));
  const ServerCopyRecord reportedNull = keys_->getServerWrap();
  EXPECT_TRUE(reportedNull.serverKeyFingerprintReported);
  EXPECT_FALSE(reportedNull.serverKeyFingerprint);
  answer(result(R"({"tier":"recoverable","dekWrapped":"3q0="})"));
  EXPECT_FALSE(keys_->getServerWrap().serverKeyFingerprintReported);

  // Only a true boolean counts as present or stale.
  answer(result(R"({"present":true,"stale":"true","wrappedDek":"3q0=","kdfSalt":"Wg==",)"
                R"("kdfIterations":200000,"dekKeyId":"k1"})"));
  const RecoveryCodeRecord code = keys_->getRecoveryCode();
  EXPECT_TRUE(code.present);
  // The answer has the text "true" here, which is not a boolean.
  EXPECT_FALSE(code.stale);
  EXPECT_EQ(code.wrappedDek, kDekWrapped);
  EXPECT_EQ(code.kdfSalt, kSalt);
  EXPECT_EQ(code.kdfIterations, 200000);
  EXPECT_EQ(code.dekKeyId, "k1");

  answer(result(R"({"userId":"u2","publicKey":"BAE="})"));
  const MemberPublicKey invited = keys_->getMemberPublicKey("ann@example.com");
  EXPECT_EQ(invited.userId, "u2");
  EXPECT_EQ(invited.publicKey, kPublicKey);

  answer(result(R"([{"userId":"u1","email":"a@example.com","role":"owner","self":true},)"
                R"(7,{"userId":"u2","email":"b@example.com","role":null}])"));
  const std::vector<HouseholdMember> members = keys_->listMembers();
  // Three entries came, but the number 7 is not an object and is skipped. The assertion protects
  // the indexing below.
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].role, "owner");
  EXPECT_TRUE(members[0].self);
  EXPECT_EQ(members[1].userId, "u2");
  EXPECT_EQ(members[1].email, "b@example.com");
  // A null role becomes empty text, and a missing "self" counts as false.
  EXPECT_EQ(members[1].role, "");
  EXPECT_FALSE(members[1].self);
  // An object, a string or null in place of the list gives no members and no error.
  for (std::string notAList : {"null", R"({"userId":"u1"})", R"("u1")"}) {
    answer(result(notAList));
    EXPECT_TRUE(keys_->listMembers().empty()) << notAList;
  }

  answer(result(R"([{"userId":"u2","newPublicKey":"BAE=","requestedAt":"2026-05-01T10:00:00Z"}])"));
  const std::vector<MemberRecoveryRequest> requests = keys_->listRecoveryRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].userId, "u2");
  EXPECT_EQ(requests[0].newPublicKey, kPublicKey);
  EXPECT_EQ(requests[0].requestedAt, "2026-05-01T10:00:00Z");
}

TEST(RecoveryKeyTest, FingerprintsAndMismatchesOfTheServerCopy) {
  std::vector<std::uint8_t> key(65);
  for (std::size_t at = 0; at < key.size(); ++at)
    key[at] = static_cast<std::uint8_t>(at);
  // Same bytes as the recovery key that the last test fetches, so both must give the same
  // fingerprint.
  key[0] = 4;
  EXPECT_EQ(recoveryKeyFingerprint(key), kFingerprint);

  // Builds a server copy from the four facts that the comparison depends on; a null tier leaves
  // the tier unset.
  auto copy = [](const char* tier, bool wrapped, bool reported, std::optional<std::string> print) {
    ServerCopyRecord record;
    if (tier != nullptr) record.tier = tier;
    if (wrapped) record.dekWrapped = kDekWrapped;
    record.serverKeyFingerprintReported = reported;
    record.serverKeyFingerprint = std::move(print);
    return record;
  };
  const std::optional<std::string> current = std::string(kFingerprint);
  struct Case {
    const char* name;
    ServerCopyRecord copy;
    std::optional<std::string> current;
    bool mismatch;
  };
  // A mismatch needs the tier "recoverable", a wrapped copy, a reported fingerprint and a known
  // current one. Each of the last four rows takes one of these away and must give false, even
  // though the fingerprints differ. A reported null counts as a mismatch, while one that was not
  // reported does not.
  const Case cases[] = {
      {"older key", copy("recoverable", true, true, "1111111111111111"), current, true},
      {"reported null", copy("recoverable", true, true, std::nullopt), current, true},
      {"same key", copy("recoverable", true, true, std::string(kFingerprint)), current, false},
      {"not reported", copy("recoverable", true, false, std::nullopt), current, false},
      {"current unknown", copy("recoverable", true, true, "1111111111111111"), std::nullopt, false},
      {"advanced", copy("advanced", true, true, "1111111111111111"), current, false},
      {"no tier", copy(nullptr, true, true, "1111111111111111"), current, false},
      {"no copy", copy("recoverable", false, true, "1111111111111111"), current, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sealedToOtherRecoveryKey(c.copy, c.current), c.mismatch) << c.name;
}

// Rate limiting has its own error type and a set message; other failures show the service's
// message if there is one.
TEST_F(KeyServiceClientTest, TurnsFailureAnswersIntoKeyErrors) {
  struct Case {
    int status;
    std::string_view body;
    const char* retryAfter;
    bool rateLimited;
    std::string_view message;
    std::string_view code;
    std::int64_t retryAfterSeconds;
  };
  // "Slow down" is replaced by the set text, but its code is kept. A Retry-After of "7" gives 7
  // seconds, while a date or no header gives 0. An empty message counts as none, and so does a
  // body that is not JSON: both fall back to the text with the HTTP status.
  const Case cases[] = {
      {429, R"({"message":"Slow down","code":"FIN_RATE"})", "7", true,
       "Too many key requests. Try again in a moment.", "FIN_RATE", 7},
      {429, "{}", nullptr, true, "Too many key requests. Try again in a moment.", "", 0},
      {429, "{}", "Wed, 21 Oct 2026 07:28:00 GMT", true,
       "Too many key requests. Try again in a moment.", "", 0},
      {409, R"({"message":"The keys changed on another device.","code":"FIN_STALE"})", nullptr,
       false, "The keys changed on another device.", "FIN_STALE", 0},
      {500, "{}", nullptr, false, "Key operation failed (HTTP 500).", "", 0},
      {403, R"({"message":"","code":""})", nullptr, false, "Key operation failed (HTTP 403).", "",
       0},
      {502, "<html>Bad gateway</html>", nullptr, false, "Key operation failed (HTTP 502).", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // Captures a reference to an element of `cases`, which lives until the test ends, longer than
    // any request that uses this answer.
    answer([&c](const Seen&, httplib::Response& response) {
      if (c.retryAfter != nullptr) response.set_header("Retry-After", c.retryAfter);
      answerWith(response, c.status, c.body);
    });
    try {
      keys_->getMyKeys();
      ADD_FAILURE() << "a failure answer was taken as success";
    } catch (const KeyRateLimitError& error) {
      // Each handler checks that the table expected its type, so the right message on the wrong
      // kind of error still fails.
      EXPECT_TRUE(c.rateLimited);
      EXPECT_EQ(error.what(), c.message);
      EXPECT_EQ(error.status(), 429);
      EXPECT_EQ(error.code(), c.code);
      EXPECT_EQ(error.retryAfterSeconds(), c.retryAfterSeconds);
    } catch (const KeyRpcError& error) {
      EXPECT_FALSE(c.rateLimited);
      EXPECT_EQ(error.what(), c.message);
      EXPECT_EQ(error.status(), c.status);
      EXPECT_EQ(error.code(), c.code);
    }
  }

  // Without an answer, the transport's own error comes through.
  const ServiceClient offline(service::ServiceSettings{});
  EXPECT_THROW(KeyServiceClient(offline).getMyKeys(), service::OfflineError);
}

TEST_F(KeyServiceClientTest, RepeatsACallOnceWithoutTheFingerprintWhenTheServiceLacksIt) {
  const std::string missingFunction =
      R"({"code":"PGRST202","message":"Could not find the function in the schema cache"})";
  // A service that knows only the older parameter list.
  answer([&](const Seen& seen, httplib::Response& response) {
    // Refuses the request by what it contains, so the repeat without the fingerprint succeeds
    // without the test changing the answer.
    if (seen.params.find("p_server_key_fingerprint") != std::string::npos)
      answerWith(response, 404, missingFunction);
    else
      answerWith(response, 200, R"({"result":null})");
  });
  // Must return normally: the first refusal is handled inside the call and does not reach the
  // caller.
  keys_->setServerWrap(kDekWrapped, kKeyId, kFingerprint);
  std::vector<Seen> requests = seen();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].params.find("p_server_key_fingerprint"), std::string::npos);
  // The repeat differs from the first request just in the fingerprint, which is left out.
  EXPECT_EQ(requests[1].params,
            R"({"p_dek_wrapped":"\\xdead","p_dek_key_id":"6f9619ff-8b86-4d01-b42d-00c04fc964ff",)"
            R"("p_server_key_version":1})");

  struct Case {
    const char* name;
    std::string body;
    bool withFingerprint;
    std::size_t requests;
  };
  // A repeat needs both the missing-function code and a fingerprint to drop. In the first row the
  // second refusal ends the call, so it makes two requests and does not loop.
  const Case cases[] = {
      {"missing function twice: one repeat only", missingFunction, true, 2},
      {"missing function, nothing to leave out", missingFunction, false, 1},
      {"another code", R"({"code":"FIN_FORBIDDEN","message":"No."})", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer([&c](const Seen&, httplib::Response& response) { answerWith(response, 404, c.body); });
    // The record keeps growing through the whole test, so each case counts the requests added
    // since this point.
    const std::size_t before = seen().size();
    const std::optional<std::string_view> fingerprint =
        c.withFingerprint ? std::optional(kFingerprint) : std::nullopt;
    EXPECT_THROW(keys_->setServerWrap(kDekWrapped, kKeyId, fingerprint), KeyRpcError);
    EXPECT_EQ(seen().size() - before, c.requests);
  }
}

TEST_F(KeyServiceClientTest, RefusesAByteParameterWithoutItsMarkingBeforeSending) {
  // These are Base64, bare hexadecimal, a capital X, an odd number of digits, null, a number and a
  // list. "3q0=", "dead" and 57005 (0xdead) stand for the intended bytes but lack the "\x" mark.
  for (std::string_view value : {R"("3q0=")", R"("dead")", R"("\\Xdead")", R"("\\xdea")", "null",
                                 "57005", R"(["\\xdead"])"}) {
    SCOPED_TRACE(value);
    // Each value is a piece of JSON with its own quotes, set into the text before parsing, so that
    // null, the number and the list keep their types.
    json::Document params = json::parse(R"({"p_member_user_id":"u2","p_dek_wrapped":)" +
                                        std::string(value) + R"(,"p_dek_key_id":"k1"})");
    try {
      // Uses the general call with ready-made parameters, because addMember() takes bytes and
      // writes the literal itself.
      keys_->call(KeyFunction::AddMember, params);
      ADD_FAILURE() << "the call was sent";
    } catch (const ByteParameterError& error) {
      EXPECT_EQ(error.parameter(), "p_dek_wrapped");
      EXPECT_NE(std::string(error.what()).find("p_dek_wrapped"), std::string::npos);
    }
  }
  // The check comes before any traffic: none of the seven calls reached the server.
  EXPECT_TRUE(seen().empty());

  // A rotation without a server copy sends it as null.
  keys_->call(KeyFunction::RotateDek,
              json::parse(R"({"p_doc_enc":"\\xfbffbf","p_server_wrapped":null})"));
  // Null is refused for a new member's copy but allowed for p_server_wrapped in a rotation, so
  // this one request went out.
  EXPECT_EQ(seen().size(), 1u);
}

// This answer comes from its own path by GET, and its members stand at the top level, not under
// "result".
TEST_F(KeyServiceClientTest, FetchesTheRecoveryPublicKeyWithItsFingerprint) {
  // As the database writes long Base64: in lines.
  answer([](const Seen&, httplib::Response& response) {
    answerWith(response, 200,
               R"({"configured":true,"publicKey":"BAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIj)"
               R"(JCUmJygpKissLS4vMDEyMzQ1Njc4\nOTo7PD0+P0A=\n"})");
  });
  const std::optional<RecoveryPublicKey> key = keys_->recoveryPublicKey();
  ASSERT_TRUE(key);
  ASSERT_EQ(key->publicKey.size(), 65u);
  EXPECT_EQ(key->publicKey[0], 4);
  EXPECT_EQ(key->publicKey[64], 64);
  // The answer holds no fingerprint; the client works it out from the decoded key.
  EXPECT_EQ(key->fingerprint, kFingerprint);
  // Copies the entry, because seen() returns a temporary list that is gone after this statement.
  const Seen request = seen().back();
  EXPECT_EQ(request.path, kRecoveryPublicKeyPath);
  EXPECT_EQ(request.authorization, "Bearer token-1");

  // Not configured, a null key, and no "configured" member each give no key and no error, even
  // where key bytes are present.
  for (std::string body : {R"({"configured":false,"publicKey":"BAE="})",
                           R"({"configured":true,"publicKey":null})", R"({"publicKey":"BAE="})"}) {
    answer([body](const Seen&, httplib::Response& response) { answerWith(response, 200, body); });
    EXPECT_FALSE(keys_->recoveryPublicKey()) << body;
  }

  struct Case {
    int status;
    std::string body;
    std::string_view message;
  };
  // The setup message needs both status 503 and the code FIN_RECOVERY_UNCONFIGURED; either alone
  // gives the general text. The service's own message is not shown, and a 429 gets the fetch
  // wording here, not the rate-limit text of the key functions.
  const Case cases[] = {
      {503, R"({"code":"FIN_RECOVERY_UNCONFIGURED","message":"no key"})",
       "Secure setup is temporarily unavailable on this server. Your data has not been changed — "
       "please try again shortly."},
      {503, R"({"code":"FIN_DOWN","message":"Down."})",
       "Could not fetch the recovery key (HTTP 503)."},
      {500, R"({"code":"FIN_RECOVERY_UNCONFIGURED"})",
       "Could not fetch the recovery key (HTTP 500)."},
      {429, "{}", "Could not fetch the recovery key (HTTP 429)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    answer(
        [&c](const Seen&, httplib::Response& response) { answerWith(response, c.status, c.body); });
    try {
      keys_->recoveryPublicKey();
      ADD_FAILURE() << "a failure answer was taken as success";
    } catch (const KeyRpcError& error) {
      EXPECT_EQ(error.what(), c.message);
      // The status stays available on the error whichever message was chosen.
      EXPECT_EQ(error.status(), c.status);
    }
  }
}

} // namespace
} // namespace quorrel::security
