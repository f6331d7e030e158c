/*
 * Hashes passwords with libsodium's argon2id and checks them. The hash text carries its own salt
 * and cost settings, so checking needs nothing beyond that text and the password.
 */
#include "auth/password.h"

#include <sodium.h>

#include <stdexcept>

#include "util/random.h"

namespace tovani {

std::string hashPassword(std::string_view password) {
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return hash;
}

bool verifyPassword(std::string_view hash, std::string_view password) {
  // libsodium expects a C string, and a string_view need not end in a zero byte.
  const std::string terminated(hash);
  return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

const std::string& decoyPasswordHash() {
  // Hashed once, on the first call, and shared by later ones.
  static const std::string hash = hashPassword(randomHex(16));
  return hash;
}

}  // namespace tovani
