// Reading a mutation's payload, running it and turning the outcome into an answer with a toast.
#include "client/web/mutation_endpoint.h"

#include "client/core/operations/dispatcher.h"
#include "client/core/operations/mutations.h"
#include "client/web/mutation_messages.h"
#include "client/web/toasts.h"
#include "client/web/url_encoding.h"

#include <iostream>

namespace quorrel::web {

namespace {

// Answers a mutation in fixed stages: the resource must exist, the payload must be a JSON object
// and the guard must agree before the operation runs. A stage that fails returns at once, with the
// same message in the JSON body and in an error toast. This text is also compared with the
// operation's own error message to choose the status, so the two must stay identical.
constexpr std::string_view kSomethingWentWrong = "Something went wrong.";

bool hasMediaType(const Request& request, std::string_view type) {
  const std::string_view contentType = request.header("Content-Type").value_or("");
  // Drops parameters before the search: "application/json; charset=utf-8" is reduced to
  // "application/json". Without a semicolon the whole value is used.
  return contentType.substr(0, contentType.find(';')).find(type) != std::string_view::npos;
}

// The payload object, or nothing when the request holds none.
std::optional<json::Document> readPayload(const Request& request) {
  std::string text;
  if (hasMediaType(request, "application/x-www-form-urlencoded")) {
    // The first field named payload wins. If there is none, the text stays empty, which is not
    // valid JSON, so the caller gets nothing.
    for (auto& [name, value] : parseQuery(request.body))
      if (name == "payload") {
        text = std::move(value);
        break;
      }
  } else {
    text = request.body;
  }
  try {
    json::Document payload = json::parse(text);
    // Valid JSON of another kind, such as [1] or "a", ends like a parse error: no payload.
    if (payload.IsObject()) return payload;
  } catch (const json::ParseError&) {
  }
  return std::nullopt;
}

Response failure(int status, std::string_view message, std::string_view field = {}) {
  json::Document body(rapidjson::kObjectType);
  auto& allocator = body.GetAllocator();
  body.AddMember("ok", false, allocator);
  body.AddMember(
      "error", json::Value(message.data(), static_cast<json::SizeType>(message.size()), allocator),
      allocator);
  // The member is left out, not sent empty, when the failure concerns no particular field.
  if (!field.empty())
    body.AddMember("field",
                   json::Value(field.data(), static_cast<json::SizeType>(field.size()), allocator),
                   allocator);
  Response response = jsonResponse(status, json::stringify(body));
  attachToast(response, {ToastTone::Error, std::string(message)});
  return response;
}

std::string pathOf(std::string_view address) {
  if (const std::size_t scheme = address.find("://"); scheme != std::string_view::npos) {
    const std::size_t path = address.find('/', scheme + 3);
    address = path == std::string_view::npos ? std::string_view("/") : address.substr(path);
  }
  if (!address.starts_with('/')) return {};
  return percentDecode(address.substr(0, address.find_first_of("?#")));
}

} // namespace

std::string postingPagePath(const Request& request) {
  // A present header decides alone: if it yields no path, the result is empty and Referer is not
  // consulted.
  if (const auto current = request.header("HX-Current-URL")) return pathOf(*current);
  if (const auto referer = request.header("Referer")) return pathOf(*referer);
  return {};
}

Response MutationEndpoint::post(std::string_view resource, const Request& request) {
  if (!operations::canDispatch(resource)) {
    std::cerr << "[web] no resource /api/" << resource << "\n";
    return failure(404, kSomethingWentWrong);
  }
  const std::optional<json::Document> payload = readPayload(request);
  if (!payload) {
    std::cerr << "[web] /api/" << resource << ": the payload is not a JSON object\n";
    return failure(400, kSomethingWentWrong);
  }
  if (guard_) {
    if (std::optional<MutationRefusal> refusal = guard_(postingPagePath(request))) {
      Response refused = failure(409, refusal->message);
      // htmx sends the browser to the address in this header.
      if (refusal->navigateTo) refused.setHeader("HX-Redirect", *refusal->navigateTo);
      return refused;
    }
  }

  // Captured before the operation runs, since the success message may need the transactions as
  // they were and the mutation can change them.
  const MutationBefore before =
      mutationBefore(resource, *payload, household_.data().transactions());
  const operations::MutationOutcome outcome =
      mutations_.postMutation("/api/" + std::string(resource), *payload);
  if (!outcome.ok) {
    // Only a refusal carries a message of its own; every other failure reads the same.
    const bool refused =
        outcome.error.message != kSomethingWentWrong || !outcome.error.field.empty();
    // A message of its own or a named field marks a refusal, answered with 422. The general
    // message without a field gives 500.
    return failure(refused ? 422 : 500, outcome.error.message, outcome.error.field);
  }
  Response response = jsonResponse(200, json::stringify(outcome.result));
  if (const std::optional<std::string> message =
          successMessage(resource, *payload, outcome.result, before))
    attachToast(response, {ToastTone::Success, *message});
  return response;
}

} // namespace quorrel::web
