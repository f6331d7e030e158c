/*
 * Lets a signed-in user start, list, read and cancel generation tasks. Starting one checks the
 * request, stores a queued task and wakes the runner; the generation itself happens on the
 * runner's threads, and the pages follow it by reading the task again. Each handler first
 * identifies the caller and passes that user's id to the store. Cancelling only changes the stored
 * state, which the running job meets at its next save.
 */
#include "tasks/task_routes.h"

#include "ai/provider_access.h"
#include "auth/authenticate.h"
#include "tasks/task_json.h"
#include "util/api_error.h"
#include "util/clock.h"
#include "util/json_fields.h"
#include "util/random.h"
#include "util/text.h"
#include "util/text_limits.h"

namespace tovani {
namespace {

// The options a generation of this kind is started with; anything else in the
// request is not kept.
json::object generationOptions(const json::object& fields, std::string_view kind) {
  static const std::vector<std::string_view> kImage = {"ratio", "count", "quality", "style", "referenceUrls",
                                                       "referenceNames"};
  static const std::vector<std::string_view> kVideo = {"ratio", "seconds", "cameraMotion", "referenceUrl",
                                                       "referenceName"};
  json::object options;
  // Values are copied as sent, without checking their type; the jobs read them through optionText
  // and optionInteger, which fall back on a wrong type. A key missing from the request stays
  // missing.
  for (const auto key : kind == "image" ? kImage : kVideo) {
    if (const auto* value = fields.if_contains(key)) options[key] = *value;
  }
  return options;
}

// Answers 202 with the queued task, before any provider work is done. All checks come before
// createTask, so a refused request leaves no task behind.
Reply startGeneration(AppContext& context, Request& request, const std::string& kind) {
  const Caller caller = requireCaller(context.store, request);
  const json::value body = parseJson(request.body);
  const auto& fields = requireObject(body);
  // Trimmed before the check, so a prompt of spaces alone is refused as empty.
  const std::string prompt(trim(optionalText(fields, "prompt", limits::kMediaPrompt).value_or("")));
  if (prompt.empty()) throw badRequest("请先填写生成描述");
  const std::string projectId = optionalString(fields, "projectId").value_or("");
  // Looked up under the caller's id, so another user's project is answered like one that does not
  // exist. No project at all is allowed.
  if (!projectId.empty() && !context.store.projects.findProject(caller.user.id, projectId)) {
    throw notFound("项目不存在");
  }
  // Fails now, not in the background, when no key or model is set.
  const ProviderAccess access = providerAccess(context, caller.user.id);
  const auto models = modelsToTry(access.models, kind == "image" ? ModelKind::Image : ModelKind::Video,
                                  trim(optionalText(fields, "model", limits::kModelId).value_or("")));

  GenerationTask task;
  task.id = randomUuid();
  task.ownerId = caller.user.id;
  task.projectId = projectId;
  task.kind = kind;
  // Only the first candidate is stored; the job works out its list again from this model when it
  // runs.
  task.model = models.front();
  task.prompt = prompt;
  task.request = toJsonText(generationOptions(fields, kind));
  task.status = "queued";
  // JSON text for null, which taskJson can parse before there is a result.
  task.result = "null";
  task.createdAt = task.updatedAt = nowIso8601();
  context.store.tasks.createTask(task);
  // Must follow createTask: a thread woken earlier could look, find nothing and leave the task
  // waiting for a later look.
  context.tasks.taskQueued();
  return Reply::json(taskJson(task), 202);
}

Reply generateImage(AppContext& context, Request& request) { return startGeneration(context, request, "image"); }
Reply generateVideo(AppContext& context, Request& request) { return startGeneration(context, request, "video"); }

// Throws the same 404 for an unknown id and for a task the store does not find under this caller.
GenerationTask ownTask(AppContext& context, const Request& request, const Caller& caller) {
  auto task = context.store.tasks.findTask(caller.user.id, request.param("id"));
  if (!task) throw notFound("任务不存在");
  return *task;
}

Reply listTasks(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const auto projectId = request.query.find("projectId");
  json::array data;
  // A missing projectId is passed on as an empty one.
  for (const auto& task : context.store.tasks.listTasks(
           caller.user.id, projectId == request.query.end() ? "" : std::string_view(projectId->second))) {
    data.push_back(taskJson(task));
  }
  return Reply::json(json::object{{"data", std::move(data)}});
}

Reply refreshTask(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  // Reads the stored state only; the provider is not asked.
  return Reply::json(taskJson(ownTask(context, request, caller)));
}

// Marks the task over at once; its job notices at its next step and asks the
// provider to drop the job.
Reply cancelTask(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  GenerationTask task = ownTask(context, request, caller);
  // A finished task keeps its state and result, and the request still succeeds, so cancelling
  // twice does no harm.
  if (!isFinished(task.status)) {
    task.status = "cancelled";
    task.error = "任务已取消";
    context.store.tasks.updateUnfinishedTask(task);
  }
  // Read again because the job may have ended the task between the first read and the update; the
  // reply shows what is stored, not the local copy.
  return Reply::json(taskJson(ownTask(context, request, caller)));
}

}  // namespace

void addTaskRoutes(Router& router, AppContext& context) {
  router.add("POST", "/ai/image", withContext(context, generateImage));
  router.add("POST", "/ai/video", withContext(context, generateVideo));
  router.add("GET", "/tasks", withContext(context, listTasks));
  router.add("GET", "/tasks/{id}/refresh", withContext(context, refreshTask));
  router.add("DELETE", "/tasks/{id}", withContext(context, cancelTask));
}

}  // namespace tovani
