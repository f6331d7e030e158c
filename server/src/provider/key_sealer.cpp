#include "provider/key_sealer.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "util/random.h"

namespace tovani {
namespace {

void createKeyFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return;  // another start made it first
    throw std::runtime_error("cannot create the key file " + path.string());
  }
  const std::string secret = randomBytes(crypto_secretbox_KEYBYTES);
  const bool written = ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
  ::fsync(fd);
  ::close(fd);
  if (!written) throw std::runtime_error("cannot write the key file " + path.string());
}

}  // namespace

KeySealer KeySealer::fromKeyFile(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) createKeyFile(path);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace);
  return read(path);
}

KeySealer KeySealer::fromExistingKeyFile(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) {
    throw std::runtime_error("the secret key file " + path.string() +
                             " does not exist: make it once (head -c 32 /dev/urandom > FILE; chmod 600 FILE) and "
                             "give every instance the same file");
  }
  // The file belongs to whoever deployed it (perhaps on a read-only mount), so
  // it is not fixed here, but a secret that others can read is not used.
  using std::filesystem::perms;
  if ((std::filesystem::status(path).permissions() & (perms::group_all | perms::others_all)) != perms::none) {
    throw std::runtime_error("the secret key file " + path.string() + " can be read by other users: chmod 600 it");
  }
  return read(path);
}

KeySealer KeySealer::read(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::string secret((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (secret.size() != crypto_secretbox_KEYBYTES) {
    throw std::runtime_error("the key file " + path.string() + " is damaged");
  }
  return KeySealer(std::move(secret));
}

std::string KeySealer::seal(std::string_view plain) const {
  std::string sealed = randomBytes(crypto_secretbox_NONCEBYTES);
  sealed.resize(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                        plain.size(), out, reinterpret_cast<const unsigned char*>(secret_.data()));
  return sealed;
}

std::string KeySealer::open(std::string_view sealed) const {
  if (sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    throw std::runtime_error("sealed key too short");
  }
  std::string plain(sealed.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  const auto* in = reinterpret_cast<const unsigned char*>(sealed.data());
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), in + crypto_secretbox_NONCEBYTES,
                                 sealed.size() - crypto_secretbox_NONCEBYTES, in,
                                 reinterpret_cast<const unsigned char*>(secret_.data())) != 0) {
    throw std::runtime_error("sealed key does not open with this secret");
  }
  return plain;
}

}  // namespace tovani
