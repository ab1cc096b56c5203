// The libcurl share handle behind one service client.
#include "client/core/service/curl_session.h"

#include <new>

namespace quorrel::service {

CurlSession::CurlSession() : share_(curl_share_init()) {
  if (share_ == nullptr) throw std::bad_alloc();
  curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CurlSession::lock);
  curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CurlSession::unlock);
  curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

CurlSession::~CurlSession() {
  curl_share_cleanup(share_);
}

void CurlSession::attach(CURL* easy) const {
  curl_easy_setopt(easy, CURLOPT_SHARE, share_);
  // An empty file name turns the cookie engine on without reading or writing any file.
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
}

void CurlSession::lock(CURL*, curl_lock_data data, curl_lock_access, void* session) {
  static_cast<CurlSession*>(session)->locks_[data].lock();
}

void CurlSession::unlock(CURL*, curl_lock_data data, void* session) {
  static_cast<CurlSession*>(session)->locks_[data].unlock();
}

} // namespace quorrel::service
