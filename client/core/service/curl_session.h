// What the requests of one service client share: the cookie jar, resolved names, TLS sessions.
#pragma once

#include <array>
#include <curl/curl.h>
#include <mutex>

namespace quorrel::service {

// A libcurl share handle with a lock per kind of shared data, so requests of one client can run
// on several worker threads at once. Cookies live in memory only, for the life of the session.
class CurlSession {
public:
  CurlSession();
  ~CurlSession();
  CurlSession(const CurlSession&) = delete;
  CurlSession& operator=(const CurlSession&) = delete;

  // Attaches an easy handle to the session and turns on its cookie engine.
  void attach(CURL* easy) const;

private:
  static void lock(CURL* easy, curl_lock_data data, curl_lock_access access, void* session);
  static void unlock(CURL* easy, curl_lock_data data, void* session);

  CURLSH* share_;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

} // namespace quorrel::service
