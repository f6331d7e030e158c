/*
 * Routes named commands from the page to handlers on worker pools and reports the outcome through
 * a callback. invokeMessage unpacks the JSON text for invoke, which refuses bad calls on the
 * caller's thread and posts the others to the command's lane, where a std::exception from the
 * handler becomes a failure outcome. The argument readers at the end serve handlers: the text of
 * the InvalidArguments they throw reaches the page by that same route.
 */
#include "bridge/command_dispatcher.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace tovani {

namespace json = boost::json;

CommandOutcome CommandOutcome::success(const json::value& result) { return {true, json::serialize(result)}; }

CommandOutcome CommandOutcome::failure(std::string message) { return {false, std::move(message)}; }

void CommandDispatcher::add(std::string name, CommandHandler handler, WorkerPool& lane) {
  // Adding a name again replaces its handler and lane.
  commands_.insert_or_assign(std::move(name), Command{std::move(handler), &lane});
}

void CommandDispatcher::invoke(std::string_view name, const json::value& args, CommandDone done) const {
  const auto found = commands_.find(name);
  if (found == commands_.end()) {
    done(CommandOutcome::failure("未知命令：" + std::string(name)));
    return;
  }
  if (!args.is_object()) {
    done(CommandOutcome::failure("命令参数必须是对象：" + std::string(name)));
    return;
  }
  // The work owns a copy of the command, so it may outlive the dispatcher.
  found->second.lane->post([handler = found->second.handler, args = args.as_object(), done = std::move(done)] {
    try {
      done(CommandOutcome::success(handler(args)));
    } catch (const std::exception& error) {
      done(CommandOutcome::failure(error.what()));
    }
  });
}

void CommandDispatcher::invokeMessage(std::string_view messageJson, CommandDone done) const {
  boost::system::error_code error;
  // With an error code passed in, malformed text sets error instead of throwing.
  const json::value message = json::parse(messageJson, error);
  const json::value* name = error || !message.is_object() ? nullptr : message.as_object().if_contains("name");
  if (!name || !name->is_string()) {
    done(CommandOutcome::failure("无效的命令消息"));
    return;
  }
  const json::value* args = message.as_object().if_contains("args");
  // Missing "args" become {}, but an explicit null is passed on and refused by invoke. The message
  // ends with this call, which works because invoke copies the arguments into the posted work.
  invoke(name->as_string(), args ? *args : json::value(json::object()), std::move(done));
}

// The result refers into args, so it must not be used after args is gone.
const json::object& requireObject(const json::object& args, std::string_view field) {
  const json::value* value = args.if_contains(field);
  if (!value || !value->is_object()) throw InvalidArguments("参数 " + std::string(field) + " 必须是对象");
  return value->as_object();
}

const json::string& requireString(const json::object& args, std::string_view field) {
  const json::value* value = args.if_contains(field);
  if (!value || !value->is_string()) throw InvalidArguments("参数 " + std::string(field) + " 必须是文本");
  return value->as_string();
}

std::optional<std::string> optionalString(const json::object& args, std::string_view field) {
  const json::value* value = args.if_contains(field);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_string()) throw InvalidArguments("参数 " + std::string(field) + " 必须是文本或 null");
  return std::string(value->as_string());
}

}  // namespace tovani
