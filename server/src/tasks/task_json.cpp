/*
 * Turns a stored task into the JSON the pages read and tells which states are final.
 */
#include "tasks/task_json.h"

namespace tovani {

namespace json = boost::json;

json::object taskJson(const GenerationTask& task) {
  boost::system::error_code ec;
  // The result is stored as JSON text and embedded as a value, not as a string; text that does not
  // parse, empty text included, is shown as null.
  json::value result = json::parse(task.result, ec);
  if (ec) result = nullptr;
  json::object object{
      {"id", task.id},
      {"localTaskId", task.id},
      {"task_id", task.id},
      {"kind", task.kind},
      {"projectId", task.projectId.empty() ? json::value(nullptr) : json::value(task.projectId)},
      {"model", task.model},
      {"prompt", task.prompt},
      {"status", task.status},
      {"progress", task.progress},
      {"result", std::move(result)},
      {"createdAt", task.createdAt},
      {"updatedAt", task.updatedAt},
  };
  // The key is absent, not empty, when there is no error.
  if (!task.error.empty()) object["error"] = task.error;
  return object;
}

bool isFinished(std::string_view status) {
  return status == "completed" || status == "failed" || status == "cancelled";
}

}  // namespace tovani
