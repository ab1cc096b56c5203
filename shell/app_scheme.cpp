// Conversion between WebKit's scheme requests and the server's requests and answers.
#include "shell/app_scheme.h"

#include "shell/main_thread.h"

#include <libsoup/soup.h>
#include <string>
#include <utility>
#include <vector>

namespace quorrel::shell {

namespace {

// Carries requests for the application's scheme from WebKit to the server and the answers back.
// The handler copies headers and body out of the request, hands them over with a callback and
// returns; the answer is later turned into a WebKit response on the main thread. Registration ties
// the handler to one server, and a reference taken on each request spans the wait between the two
// halves.
std::vector<platform::Header> requestHeaders(WebKitURISchemeRequest* request) {
  std::vector<platform::Header> headers;
  SoupMessageHeaders* soupHeaders = webkit_uri_scheme_request_get_http_headers(request);
  // A request may come without a header set, which counts as having no headers.
  if (soupHeaders == nullptr) return headers;
  soup_message_headers_foreach(
      soupHeaders,
      [](const char* name, const char* value, gpointer data) {
        static_cast<std::vector<platform::Header>*>(data)->emplace_back(name, value);
      },
      &headers);
  return headers;
}

std::string requestBody(WebKitURISchemeRequest* request) {
  std::string body;
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (stream == nullptr) return body;
  char chunk[16384];
  gsize read = 0;
  // The read also succeeds at the end of the stream, so a count of zero is what ends the loop.
  while (g_input_stream_read_all(stream, chunk, sizeof chunk, &read, nullptr, nullptr) && read > 0)
    body.append(chunk, read);
  g_object_unref(stream);
  return body;
}

void finish(WebKitURISchemeRequest* request, platform::AppResponse answer) {
  // The size is taken before the body is moved from.
  const gsize size = answer.body.size();
  // The bytes object owns this string and deletes it with its last reference, so WebKit can read
  // the body after this function returns without another copy.
  auto* body = new std::string(std::move(answer.body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), size, [](gpointer data) { delete static_cast<std::string*>(data); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  // The stream holds its own reference to the bytes, so this one can go.
  g_bytes_unref(bytes);

  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, answer.status, nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : answer.headers) {
    // WebKit drops the content type it was given separately once other headers are set, so the
    // type goes into the header set as well.
    if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0)
      webkit_uri_scheme_response_set_content_type(response, value.c_str());
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  // The response takes ownership of the header set, so it is not freed here.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void onRequest(WebKitURISchemeRequest* request, gpointer data) {
  auto& server = *static_cast<AppSchemeServer*>(data);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  // Keeps the request alive after this handler returns; the matching release follows the finished
  // answer.
  g_object_ref(request);
  server.answer(webkit_uri_scheme_request_get_uri(request), method ? method : "GET",
                requestHeaders(request), requestBody(request),
                [request](platform::AppResponse answer) {
                  // WebKit objects belong to the main thread, so the reply is completed there
                  // whichever thread delivers the answer.
                  runOnMainThread([request, answer = std::move(answer)]() mutable {
                    finish(request, std::move(answer));
                    g_object_unref(request);
                  });
                });
}

} // namespace

void registerAppScheme(WebKitWebContext* context, AppSchemeServer& server) {
  const std::string scheme(appScheme);
  // The server is passed as a plain pointer with no destroy callback, so it has to outlive any
  // request the context can still deliver.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), onRequest, &server, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Makes WebKit treat pages of this scheme as a secure origin, which some web features require.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

} // namespace quorrel::shell
