/*
 * Seals and opens short texts with libsodium's secretbox under one secret read from a file. Both
 * factories get an open descriptor from openKeyFile and do their checks and the read on it, not on
 * the path, so they concern the same file throughout. They differ in that one creates a missing
 * file and sets its mode, while the other demands that the file exists with a strict mode. What
 * seal() writes is laid out as nonce, authentication tag and ciphertext, and open() relies on that
 * layout.
 */
#include "provider/key_sealer.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "util/random.h"

namespace tovani {
namespace {

void createKeyFile(const std::filesystem::path& path) {
  // O_EXCL lets just one of several processes starting together create the file. The others return
  // and read the secret that the first one writes.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return;  // another start made it first
    throw std::runtime_error("cannot create the key file " + path.string());
  }
  const std::string secret = randomBytes(crypto_secretbox_KEYBYTES);
  // The result is kept instead of thrown on at once, so that the descriptor is closed first.
  const bool written = ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
  ::fsync(fd);
  ::close(fd);
  if (!written) throw std::runtime_error("cannot write the key file " + path.string());
}

// Never through a link: whoever could place one would choose which file
// becomes the secret, or have its mode changed to the owner's alone.
int openKeyFile(const std::filesystem::path& path, bool createMissing) {
  // O_NONBLOCK keeps the open from hanging when the path is a pipe, which the check for a regular
  // file then turns away.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT && !createMissing) {
    throw std::runtime_error("the secret key file " + path.string() +
                             " does not exist: make it once (head -c 32 /dev/urandom > FILE; chmod 600 FILE) and "
                             "give every instance the same file");
  }
  if (fd < 0 && errno == ENOENT) {
    createKeyFile(path);
    // Opened again by path, which works whether this process or another one created the file.
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  }
  if (fd < 0 && errno == ELOOP) {
    throw std::runtime_error("the key file " + path.string() +
                             " is a symbolic link; put the key file itself there (links are not followed)");
  }
  if (fd < 0) throw std::runtime_error("cannot open the key file " + path.string());
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw std::runtime_error("the key file " + path.string() + " is not a regular file");
  }
  return fd;
}

// Reads the secret and closes the file.
std::string readSecret(int fd, const std::filesystem::path& path) {
  // Room for one byte more than the secret, so a file that is too long shows up: with a 32-byte
  // secret, reads of 31 and of 33 bytes are both refused.
  std::string secret(crypto_secretbox_KEYBYTES + 1, '\0');
  const auto read = ::read(fd, secret.data(), secret.size());
  ::close(fd);
  if (read != static_cast<ssize_t>(crypto_secretbox_KEYBYTES)) {
    throw std::runtime_error("the key file " + path.string() + " is damaged");
  }
  secret.resize(crypto_secretbox_KEYBYTES);
  return secret;
}

}  // namespace

KeySealer KeySealer::fromKeyFile(const std::filesystem::path& path) {
  const int fd = openKeyFile(path, true);
  ::fchmod(fd, S_IRUSR | S_IWUSR);
  return KeySealer(readSecret(fd, path));
}

KeySealer KeySealer::fromExistingKeyFile(const std::filesystem::path& path) {
  const int fd = openKeyFile(path, false);
  // The file belongs to whoever deployed it (perhaps on a read-only mount), so
  // it is not fixed here, but a secret that others can read is not used.
  struct stat info {};
  // Any permission bit for group or others is refused, not just reading: 0600 passes, 0640 and
  // 0601 do not.
  if (::fstat(fd, &info) != 0 || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    ::close(fd);
    throw std::runtime_error("the secret key file " + path.string() + " can be read by other users: chmod 600 it");
  }
  return KeySealer(readSecret(fd, path));
}

std::string KeySealer::seal(std::string_view plain) const {
  // A fresh random nonce for each call, as secretbox must not see the same nonce twice under one
  // secret. Sealing the same text twice therefore gives different results.
  std::string sealed = randomBytes(crypto_secretbox_NONCEBYTES);
  // 24 bytes of nonce and 16 of tag come on top of the text, so 10 bytes become 50. The pointer
  // below is taken after this resize, which may move the buffer.
  sealed.resize(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                        plain.size(), out, reinterpret_cast<const unsigned char*>(secret_.data()));
  return sealed;
}

std::string KeySealer::open(std::string_view sealed) const {
  // Keeps the unsigned subtraction below from wrapping around. Exactly 40 bytes is allowed and
  // stands for an empty text.
  if (sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    throw std::runtime_error("sealed key too short");
  }
  std::string plain(sealed.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  const auto* in = reinterpret_cast<const unsigned char*>(sealed.data());
  // Fails when the tag does not match, so altered data or another secret ends in an exception and
  // never in garbled text.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), in + crypto_secretbox_NONCEBYTES,
                                 sealed.size() - crypto_secretbox_NONCEBYTES, in,
                                 reinterpret_cast<const unsigned char*>(secret_.data())) != 0) {
    throw std::runtime_error("sealed key does not open with this secret");
  }
  return plain;
}

}  // namespace tovani
