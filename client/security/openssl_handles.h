// Owning pointers for the OpenSSL objects this folder uses, freed with their own free functions.
#pragma once

#include <memory>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/param_build.h>
#include <openssl/x509.h>

namespace quorrel::security {

struct OpensslFree {
  void operator()(EVP_CIPHER_CTX* value) const { EVP_CIPHER_CTX_free(value); }
  void operator()(EVP_PKEY* value) const { EVP_PKEY_free(value); }
  void operator()(EVP_PKEY_CTX* value) const { EVP_PKEY_CTX_free(value); }
  void operator()(EVP_KDF_CTX* value) const { EVP_KDF_CTX_free(value); }
  void operator()(PKCS8_PRIV_KEY_INFO* value) const { PKCS8_PRIV_KEY_INFO_free(value); }
  void operator()(OSSL_PARAM_BLD* value) const { OSSL_PARAM_BLD_free(value); }
  void operator()(OSSL_PARAM* value) const { OSSL_PARAM_free(value); }
};

template <class Object> using OpensslPtr = std::unique_ptr<Object, OpensslFree>;

} // namespace quorrel::security
