// Requests to the hosted service over libcurl.
#include "client/core/service/service_client.h"

#include "client/core/js_text.h"
#include "client/core/service/curl_global.h"
#include "client/core/service/curl_session.h"
#include "client/core/service/function_call.h"

#include <curl/curl.h>
#include <stdexcept>

namespace quorrel::service {

namespace {

// Carries out one blocking HTTP exchange per call on a fresh easy handle, while cookies, resolved
// names and TLS sessions persist in the shared CurlSession. Control runs from call() through
// request() to send(): call() wraps the parameters, send() does the transfer and returns any
// status, and request() turns unsuccessful answers into service errors. The access token is the
// one member that changes after construction, and it is read and written under tokenLock_. The
// small owners below release libcurl's objects when an exception leaves a function early.
struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// When libcurl cannot append, it returns null and leaves the old list intact, so the owner still
// frees it after the throw.
void appendHeader(HeaderList& list, const std::string& line) {
  curl_slist* longer = curl_slist_append(list.get(), line.c_str());
  if (longer == nullptr) throw std::bad_alloc();
  // Appending usually returns the same head pointer. Without the release, reset would free the
  // very list it is about to own.
  list.release();
  list.reset(longer);
}

const char* methodName(HttpMethod method) {
  switch (method) {
  case HttpMethod::Get:
    return "GET";
  case HttpMethod::Post:
    return "POST";
  case HttpMethod::Put:
    return "PUT";
  case HttpMethod::Patch:
    return "PATCH";
  case HttpMethod::Delete:
    return "DELETE";
  }
  return "GET";
}

// libcurl may call this many times for one answer, each time with the next piece. No exception may
// pass through its C code, so a failed allocation is reported by returning a count other than the
// one given.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) {
  try {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
  } catch (...) {
    return 0; // libcurl ends the transfer with a write error
  }
}

OfflineReason offlineReason(CURLcode result) {
  switch (result) {
  case CURLE_OPERATION_TIMEDOUT:
    return OfflineReason::TimedOut;
  case CURLE_SSL_CONNECT_ERROR:
  case CURLE_PEER_FAILED_VERIFICATION:
  case CURLE_SSL_CERTPROBLEM:
  case CURLE_SSL_CIPHER:
  case CURLE_SSL_CACERT_BADFILE:
  case CURLE_SSL_ISSUER_ERROR:
  case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
  case CURLE_SSL_INVALIDCERTSTATUS:
    return OfflineReason::SecureConnectionFailed;
  default:
    return OfflineReason::Unreachable;
  }
}

// Accepts 0x21 to 0x7e, so blanks, line breaks and control characters fail. An empty text passes,
// which is how setAccessToken can clear the token.
bool isVisibleAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
      return false;
  return true;
}

// Must run before the easy handle is cleaned up or used again, because the headers it walks belong
// to the handle.
ServiceResponse readResponse(CURL* handle, const std::string& received) {
  ServiceResponse response;
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  // The -1 selects the last request made on the handle. A header sent twice gives two entries,
  // with names lower-cased and values as received.
  for (curl_header* header = curl_easy_nextheader(handle, CURLH_HEADER, -1, nullptr);
       header != nullptr; header = curl_easy_nextheader(handle, CURLH_HEADER, -1, header))
    response.headers.emplace_back(jsLowerCase(header->name), header->value);
  if (!received.empty()) {
    try {
      response.body = json::parse(received);
      response.bodyIsJson = true;
    } catch (const json::ParseError&) {
      // A proxy's or server's error page; callers fall back to their own texts.
    }
  }
  return response;
}

} // namespace

// The argument is moved into settings_ first, and the origin is parsed from there. This relies on
// settings_ being declared before origin_ in the class.
ServiceClient::ServiceClient(ServiceSettings settings)
    : settings_(std::move(settings)),
      origin_(ServiceOrigin::parse(settings_.origin, settings_.plainHttp)) {
  ensureCurlInitialized();
  session_ = std::make_shared<CurlSession>();
}

ServiceClient::~ServiceClient() = default;

// The check comes before the assignment, so a refused token leaves the previous one in use.
void ServiceClient::setAccessToken(std::string token) {
  if (!isVisibleAscii(token))
    throw std::invalid_argument("An access token must be visible ASCII text.");
  std::lock_guard guard(tokenLock_);
  accessToken_ = std::move(token);
}

std::string ServiceClient::accessToken() const {
  std::lock_guard guard(tokenLock_);
  return accessToken_;
}

ServiceResponse ServiceClient::send(HttpMethod method, std::string_view path,
                                    const json::Value* body) const {
  // Checked before the origin, so a refused path is reported as such even when no service is
  // configured.
  checkServicePath(path);
  std::string requestLine = std::string(methodName(method)) + " " + std::string(path);
  if (!origin_.configured())
    throw OfflineError(OfflineReason::NotConfigured, requestLine + ": no service origin is set");
  const std::string url = origin_.endpoint(path);
  // One copy serves both the header and the redaction below, even if another thread sets a new
  // token during the transfer.
  const std::string token = accessToken();
  // Held until the easy handle below is cleaned up, which may still touch the shared jar.
  const std::shared_ptr<CurlSession> session = session_;

  Easy easy(curl_easy_init());
  if (!easy) throw std::bad_alloc();
  CURL* handle = easy.get();

  HeaderList headers;
  appendHeader(headers, "accept: application/json");
  // Large bodies would otherwise wait for a "100 Continue" the service may never send.
  appendHeader(headers, "expect:");
  // libcurl keeps only a pointer to this text, so it must stay alive and unchanged until the
  // transfer ends.
  std::string payload;
  if (body != nullptr) {
    payload = json::stringify(*body);
    appendHeader(headers, "content-type: application/json");
  }
  if (!token.empty()) appendHeader(headers, "authorization: Bearer " + token);

  std::string received;
  // Zero-filled so that an empty first character later shows that libcurl wrote no message of its
  // own.
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, origin_.usesPlainHttp() ? "http" : "https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  // A service on this computer is never reached through a proxy.
  if (origin_.isLoopback()) curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
  // Signals cannot be used for timeouts on worker threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(settings_.connectTimeout.count()));
  // This limit covers the whole transfer, connecting included.
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.totalTimeout.count()));
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &appendBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
  session->attach(handle);

  if (method == HttpMethod::Get) {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  } else {
    // Setting the post fields makes libcurl send a body, and a POST by default. A POST, PUT or
    // PATCH without a body therefore goes out with length 0, while a DELETE without one carries no
    // payload.
    if (method != HttpMethod::Delete || body != nullptr) {
      curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(payload.size()));
      curl_easy_setopt(handle, CURLOPT_POSTFIELDS, payload.c_str());
    }
    // Changes only the verb: a PUT is sent like a POST under another name.
    if (method != HttpMethod::Post)
      curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, methodName(method));
  }

  CURLcode result = curl_easy_perform(handle);
  // Concerns the transfer alone. An answer of 404 or 500 is still CURLE_OK here and is returned
  // with its status.
  if (result != CURLE_OK) {
    std::string detail =
        requestLine + ": " + (errorText[0] != '\0' ? errorText : curl_easy_strerror(result));
    throw OfflineError(offlineReason(result), redactToken(std::move(detail), token));
  }

  return readResponse(handle, received);
}

json::Document ServiceClient::request(HttpMethod method, std::string_view path,
                                      const json::Value* body,
                                      std::string_view fallbackMessage) const {
  ServiceResponse response = send(method, path, body);
  if (!response.ok())
    raiseServiceError(response, fallbackMessage,
                      std::string(methodName(method)) + " " + std::string(path) + ": HTTP " +
                          std::to_string(response.status));
  // The body is a member of a local, not a local itself, so it needs the explicit move; a JSON
  // document cannot be copied implicitly.
  return std::move(response.body);
}

json::Document ServiceClient::call(std::string_view path, std::string_view function,
                                   const json::Value& params,
                                   std::string_view fallbackMessage) const {
  json::Document body = functionCallBody(function, params);
  json::Document answer = request(HttpMethod::Post, path, &body, fallbackMessage);
  return functionCallResult(answer);
}

} // namespace quorrel::service
