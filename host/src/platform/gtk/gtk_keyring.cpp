/*
 * Stores credentials in the desktop's Secret Service through libsecret's blocking calls. An
 * operation first asks the session bus whether a service is running, then looks up, stores or
 * clears the entry by its "key" attribute. Failures surface as KeyringUnavailable, and one shared
 * cancellable lets another thread end calls that are still waiting.
 */
#include <libsecret/secret.h>

#include <memory>

#include "platform/desktop_shell.h"

namespace tovani {
namespace {

// The schema is static because its pointer is handed to libsecret. Its name and attribute take
// part in matching, so changing either would make stored entries unfindable; the null name ends
// the attribute list.
const SecretSchema* credentialSchema() {
  static const SecretSchema schema = {
      "com.tovani.manju.Credential",
      SECRET_SCHEMA_NONE,
      {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
  };
  return &schema;
}

// Takes ownership of `error` and frees it after copying its message, so callers must not touch it
// again.
[[noreturn]] void unavailable(GError* error) {
  const std::string message = std::string("系统钥匙串不可用：") + (error ? error->message : "未知错误");
  if (error) g_error_free(error);
  throw KeyringUnavailable(message);
}

constexpr const char* kSecretServiceName = "org.freedesktop.secrets";
constexpr int kBusCallTimeoutMs = 5000;

// libsecret would otherwise start a keyring through D-Bus activation and wait
// on its first-use prompt, which nobody may ever answer; the page waits for
// the token before its first render, so a missing service must fail at once.
void requireRunningService(GCancellable* cancellable) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable, &error);
  if (!bus) unavailable(error);
  // NameHasOwner just asks the bus and does not start the service. The call waits at most 5000 ms,
  // that is 5 seconds.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", kSecretServiceName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, kBusCallTimeoutMs,
      cancellable, &error);
  // The connection is released before the reply is checked, so the failure path does not leak it.
  g_object_unref(bus);
  if (!reply) unavailable(error);
  gboolean running = FALSE;
  g_variant_get(reply, "(b)", &running);
  g_variant_unref(reply);
  if (!running) throw KeyringUnavailable("系统钥匙串不可用：没有正在运行的 Secret Service（例如 gnome-keyring）");
}

// Secret Service (gnome-keyring, KWallet, KeePassXC …) through libsecret.
class SecretServiceKeyring : public Keyring {
 public:
  explicit SecretServiceKeyring(std::string productName)
      : productName_(std::move(productName)), cancellable_(g_cancellable_new()) {}
  ~SecretServiceKeyring() override { g_object_unref(cancellable_); }
  SecretServiceKeyring(const SecretServiceKeyring&) = delete;
  SecretServiceKeyring& operator=(const SecretServiceKeyring&) = delete;

  std::optional<std::string> read(const std::string& key) override {
    requireRunningService(cancellable_);
    GError* error = nullptr;
    gchar* value = secret_password_lookup_sync(credentialSchema(), cancellable_, &error, "key", key.c_str(), nullptr);
    // The lookup returns null both on failure and for a missing entry; the error tells them apart
    // and must be tested first.
    if (error) unavailable(error);
    if (!value) return std::nullopt;
    std::string text(value);
    // Memory from libsecret has to go back through its own free function, after the text has been
    // copied.
    secret_password_free(value);
    return text;
  }

  void store(const std::string& key, const std::string& value) override {
    requireRunningService(cancellable_);
    GError* error = nullptr;
    // The label is for display in keyring managers; lookups use the key attribute. Product "App"
    // and key "token" give "App：token". Storing an existing key again replaces its value.
    const std::string label = productName_ + "：" + key;
    if (!secret_password_store_sync(credentialSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                                    cancellable_, &error, "key", key.c_str(), nullptr)) {
      unavailable(error);
    }
  }

  void erase(const std::string& key) override {
    requireRunningService(cancellable_);
    GError* error = nullptr;
    // A false result can simply mean that nothing matched, so just the error is checked and
    // deleting a missing key succeeds.
    secret_password_clear_sync(credentialSchema(), cancellable_, &error, "key", key.c_str(), nullptr);
    if (error) unavailable(error);
  }

  // The cancellable is not reset, so later operations fail as well: call this when the keyring is
  // no longer needed.
  void cancelPending() override { g_cancellable_cancel(cancellable_); }

 private:
  std::string productName_;
  GCancellable* cancellable_;
};

}  // namespace

std::unique_ptr<Keyring> createSystemKeyring(const AppIdentity& identity) {
  return std::make_unique<SecretServiceKeyring>(identity.productName);
}

}  // namespace tovani
