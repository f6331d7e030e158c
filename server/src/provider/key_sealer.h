#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tovani {

// Encrypts provider API keys at rest (libsodium secretbox). The secret lives in
// a file of its own in the data directory, readable by the owner only, so a
// copy of the database alone reveals no key.
class KeySealer {
 public:
  // Reads the secret, creating it (mode 0600) on first use.
  static KeySealer fromKeyFile(const std::filesystem::path& path);
  // Reads a secret made beforehand, as instances sharing one database need:
  // one made here would seal keys that the others cannot open.
  static KeySealer fromExistingKeyFile(const std::filesystem::path& path);

  std::string seal(std::string_view plain) const;  // nonce followed by the ciphertext
  std::string open(std::string_view sealed) const;  // throws when the data was not sealed with this secret

 private:
  explicit KeySealer(std::string secret) : secret_(std::move(secret)) {}
  std::string secret_;
};

}  // namespace tovani
