/*
 * Takes one claimed task from its stored request to a final state. The request text is parsed into
 * options and put into a JobState with the owner's provider access; the task is saved as running,
 * then handed to the image or video job. Those jobs save through JobState::save, whose result
 * tells them whether to go on. Exceptions end up here, where they become a failed task or a silent
 * stop.
 */
#include "tasks/generation_job.h"

#include <iostream>

#include "tasks/job_steps.h"
#include "tasks/task_json.h"

namespace tovani {

namespace json = boost::json;

std::string optionText(const json::object& options, std::string_view key) {
  const auto* value = options.if_contains(key);
  return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

// A fraction is cut off, so 2.9 gives 2; a missing or non-numeric value gives the fallback.
std::int64_t optionInteger(const json::object& options, std::string_view key, std::int64_t fallback) {
  const auto* value = options.if_contains(key);
  if (!value || !value->is_number()) return fallback;
  return static_cast<std::int64_t>(value->to_number<double>());
}

namespace {

// Works on its own copy of the task and ignores the outcome of the save, so a task ended or taken
// over meanwhile raises nothing here.
void fail(AppContext& context, GenerationTask task, std::string message) {
  task.status = "failed";
  task.error = std::move(message);
  context.store.tasks.saveClaimedTask(task);
}

}  // namespace

bool JobState::save() {
  switch (context.store.tasks.saveClaimedTask(task)) {
    case ClaimedSave::Saved:
      return true;
    case ClaimedSave::Ended:
      return false;
    case ClaimedSave::TakenOver:
      break;
  }
  throw TaskTakenOver();
}

void runGenerationTask(AppContext& context, const GenerationTask& claimed) {
  try {
    boost::system::error_code ec;
    json::value options = json::parse(claimed.request, ec);
    // Request text that is broken or not an object counts as no options, so the job runs on its
    // defaults.
    JobState job{context, claimed, ec || !options.is_object() ? json::object() : options.get_object(),
                 providerAccess(context, claimed.ownerId)};
    job.access.client.stopWhen(&context.tasks.stopping());
    job.task.status = "running";
    // A task cancelled before this point never reaches the provider.
    if (!job.save()) return;
    if (job.task.kind == "video") {
      runVideoJob(job);
    } else {
      runImageJob(job);
    }
  } catch (const TaskTakenOver&) {
    // Must be caught before std::exception, its base, or the task another instance now works would
    // be marked failed.
    return;
  } catch (const ApiError& error) {
    // A shutdown aborts transfers; the task stays unfinished and is taken up on the next start.
    if (context.tasks.stopping().stopped()) return;
    fail(context, claimed, error.what());
  } catch (const std::exception& error) {
    if (context.tasks.stopping().stopped()) return;
    std::cerr << "tovani-server: generation task " << claimed.id << " failed: " << error.what() << std::endl;
    // The details go to the log only; the user sees a general message.
    fail(context, claimed, "生成失败：服务内部错误");
  }
}

}  // namespace tovani
