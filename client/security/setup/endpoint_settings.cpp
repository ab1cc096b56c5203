// Posting a settings patch to the app client and reading the endpoint's answer back.
#include "client/security/setup/endpoint_settings.h"

#include "client/core/json_access.h"
#include "client/web/app_client.h"

namespace quorrel::setup {

// Turns a settings patch into a JSON POST handled directly by the app client, then turns the
// response into a mutation outcome with either the answer's body or an error message and field.
SettingsPoster settingsThroughEndpoint(web::AppClient& client) {
  return [&client](const json::Value& patch) {
    web::Request request;
    request.method = "POST";
    request.path = "/api/settings";
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = json::stringify(patch);
    const web::Response response = client.handle(request);

    operations::MutationOutcome outcome;
    try {
      json::Document body = json::parse(response.body);
      // Both signs are needed: a 200 whose body lacks a true `ok` still counts as a refusal.
      outcome.ok = response.status == 200 && json::isTrue(body, "ok");
      if (outcome.ok) {
        outcome.result = std::move(body);
      } else {
        outcome.error.message = std::string(json::stringMember(body, "error"));
        outcome.error.field = std::string(json::stringMember(body, "field"));
      }
    } catch (const json::ParseError&) {
      outcome.ok = false;
    }
    // Covers an unparsable body as well as a refusal without text, so a failed outcome has a
    // message to show.
    if (!outcome.ok && outcome.error.message.empty())
      outcome.error.message = "Something went wrong.";
    return outcome;
  };
}

} // namespace quorrel::setup
