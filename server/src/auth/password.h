#pragma once

#include <string>
#include <string_view>

namespace tovani {

// argon2id hashes in libsodium's self-describing text form.
std::string hashPassword(std::string_view password);
bool verifyPassword(std::string_view hash, std::string_view password);

// A hash of no real password, verified against when an e-mail is unknown so
// that such an answer takes as long as a wrong password for a real account.
const std::string& decoyPasswordHash();

}  // namespace tovani
