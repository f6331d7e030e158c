#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace tovani {

// The system's credential store. Calls may block (they talk to a service),
// so they run on the worker pool. Every method throws KeyringUnavailable
// with a user-readable text when no store can be reached.
class Keyring {
 public:
  virtual ~Keyring() = default;
  virtual std::optional<std::string> read(const std::string& key) = 0;
  virtual void store(const std::string& key, const std::string& value) = 0;
  virtual void erase(const std::string& key) = 0;
  // Ends calls that are waiting (on the store or on an unlock prompt) and
  // fails later ones, so that the application can quit at once.
  virtual void cancelPending() = 0;
};

class KeyringUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tovani
