#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/worker_pool.h"

namespace tovani {

// What the page's promise settles with: a JSON result, or a rejection text.
struct CommandOutcome {
  bool ok = false;
  std::string payload;  // JSON text when ok, the error message otherwise

  static CommandOutcome success(const boost::json::value& result);
  static CommandOutcome failure(std::string message);
};

// Thrown by a command for arguments of the wrong shape.
class InvalidArguments : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A command checks its arguments, does its (possibly blocking) work and
// returns the JSON result; any exception becomes the rejection text.
using CommandHandler = std::function<boost::json::value(const boost::json::object& args)>;
// Called exactly once, on a worker thread or (for refusals) the caller's.
using CommandDone = std::function<void(CommandOutcome)>;

class CommandDispatcher {
 public:
  // Each command runs on the pool it is added with, so commands of one kind
  // never wait behind stalled work of another. `lane` must outlive the
  // dispatcher.
  void add(std::string name, CommandHandler handler, WorkerPool& lane);

  // Unknown names and arguments that are not an object are refused at once;
  // everything else runs on the command's pool.
  void invoke(std::string_view name, const boost::json::value& args, CommandDone done) const;

  // A bridge message: the JSON text {"name": "...", "args": {...}}.
  void invokeMessage(std::string_view messageJson, CommandDone done) const;

 private:
  struct Command {
    CommandHandler handler;
    WorkerPool* lane;
  };
  std::map<std::string, Command, std::less<>> commands_;
};

// Typed readers for command arguments; each throws InvalidArguments.
const boost::json::object& requireObject(const boost::json::object& args, std::string_view field);
const boost::json::string& requireString(const boost::json::object& args, std::string_view field);
// Absent or null give nullopt; any other type than a string is refused.
std::optional<std::string> optionalString(const boost::json::object& args, std::string_view field);

}  // namespace tovani
