#include <algorithm>
#include <chrono>

#include "ai/media_size.h"
#include "tasks/job_steps.h"
#include "tasks/media_keeping.h"
#include "tasks/provider_reference.h"
#include "util/api_error.h"
#include "util/text.h"

namespace tovani {

namespace json = boost::json;

namespace {

constexpr auto kLongestWait = std::chrono::minutes(30);
// A provider that cannot be reached this many polls in a row has lost the job for us.
constexpr int kUnreachablePolls = 5;

std::string field(const json::value& value, std::string_view key) {
  const auto* member = value.is_object() ? value.get_object().if_contains(key) : nullptr;
  return member && member->is_string() ? std::string(member->get_string()) : std::string();
}

json::object videoRequest(const JobState& job, const std::string& model) {
  json::object body{
      {"model", model},
      {"prompt", job.task.prompt},
      {"seconds", std::to_string(optionInteger(job.options, "seconds", 6))},
      {"size", videoSizeForRatio(optionText(job.options, "ratio"))},
  };
  if (const auto motion = optionText(job.options, "cameraMotion"); !motion.empty()) body["camera_motion"] = motion;
  if (const auto reference = providerReference(job.context, optionText(job.options, "referenceUrl"))) {
    body["input_reference"] = *reference;
  }
  return body;
}

// Starts the provider's job once; a resumed task already has one.
bool submit(JobState& job) {
  const auto models = modelsToTry(job.access.models, ModelKind::Video, job.task.model);
  // Not cut short by a shutdown: a job the provider created but we never heard
  // of would be started a second time on the next run.
  ProviderClient client = job.access.client;
  client.stopWhen(nullptr);
  const json::value created = withFallback(client, models, [&](const ProviderClient& bounded, const std::string& model) {
    return bounded.postJson("/videos", videoRequest(job, model));
  });
  job.task.providerTaskId = field(created, "id");
  if (job.task.providerTaskId.empty()) throw ProviderError(502, "视频接口未返回任务编号", false);
  return job.save();
}

void cancelAtProvider(JobState& job) {
  try {
    job.access.client.remove("/videos/" + job.task.providerTaskId);
  } catch (const std::exception&) {
    // Not every provider can cancel; the task is over for us either way.
  }
}

}  // namespace

void runVideoJob(JobState& job) {
  if (job.task.providerTaskId.empty() && !submit(job)) return cancelAtProvider(job);
  const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
  int unreachable = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!job.context.runner.pause(job.context.videoPollInterval)) return;  // stopping: resumed on the next start
    json::value view;
    try {
      view = job.access.client.getJson("/videos/" + job.task.providerTaskId);
      unreachable = 0;
    } catch (const ProviderError& error) {
      if (!error.tryAnotherModel() || ++unreachable == kUnreachablePolls) throw;
      continue;
    }
    const std::string status = asciiLower(field(view, "status"));
    if (status == "completed" || status == "succeeded") {
      const ProviderClient patient = job.access.client.withLimits(job.access.client.limits().patient(kMediaWait));
      auto file = patient.download("/videos/" + job.task.providerTaskId + "/content");
      const KeptMedia media = keepGeneratedMedia(job.context, job.task, "video", "video/mp4", file.body);
      job.task.status = "completed";
      job.task.progress = 100;
      job.task.result = json::serialize(
          json::object{{"url", media.url}, {"asset_id", media.assetId}, {"id", job.task.providerTaskId}});
      job.save();
      return;
    }
    if (status == "failed" || status == "cancelled" || status == "canceled") {
      const std::string reason = providerReason(view);
      throw ProviderError(502, reason.empty() ? "视频生成失败" : "视频生成失败：" + reason, false);
    }
    if (const auto* progress = view.is_object() ? view.get_object().if_contains("progress") : nullptr;
        progress && progress->is_number()) {
      job.task.progress = std::clamp<std::int64_t>(static_cast<std::int64_t>(progress->to_number<double>()), 0, 99);
    }
    if (!job.save()) return cancelAtProvider(job);
  }
  throw ProviderError(504, "视频生成超时，请重新提交", false);
}

}  // namespace tovani
