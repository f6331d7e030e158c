/*
 * Binds three dispatcher commands to one keyring: a handler first checks its arguments, then makes
 * a single keyring call on the given lane and turns the result into JSON.
 */
#include "bridge/credential_commands.h"

namespace tovani {

namespace json = boost::json;

namespace {

// Throws InvalidArguments for an empty key before the keyring is touched.
std::string requireKey(const json::object& args) {
  std::string key(requireString(args, "key"));
  if (key.empty()) throw InvalidArguments("参数 key 不能为空");
  return key;
}

}  // namespace

void addCredentialCommands(CommandDispatcher& dispatcher, Keyring& keyring, WorkerPool& lane) {
  dispatcher.add("credential_get", [&keyring](const json::object& args) -> json::value {
    const std::string key = requireKey(args);
    // A missing entry becomes JSON null, while a stored empty text stays a string.
    if (auto value = keyring.read(key)) return json::string(*value);
    return nullptr;
  }, lane);
  dispatcher.add("credential_set", [&keyring](const json::object& args) -> json::value {
    const std::string key = requireKey(args);
    keyring.store(key, std::string(requireString(args, "value")));
    return nullptr;
  }, lane);
  dispatcher.add("credential_delete", [&keyring](const json::object& args) -> json::value {
    keyring.erase(requireKey(args));
    return nullptr;
  }, lane);
}

}  // namespace tovani
