// A throw-away self-signed certificate for 127.0.0.1, to check that unknown peers are refused.
#pragma once

#include <memory>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace quorrel::service::testing {

struct SelfSignedCertificate {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, &EVP_PKEY_free};
  std::unique_ptr<X509, decltype(&X509_free)> certificate{nullptr, &X509_free};
};

// An EC P-256 key and a certificate for CN=127.0.0.1 signed by itself, valid for an hour.
SelfSignedCertificate makeSelfSignedCertificate();

} // namespace quorrel::service::testing
