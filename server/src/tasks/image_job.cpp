/*
 * Generates the pictures of one image task and stores them as assets. The job builds a request
 * from the task's prompt and options, sends it for one model after another through withFallback,
 * and turns each usable item of the answer into a kept media file. The task's result lists those
 * files, and its state is saved before the provider call and again at the end. Errors are thrown
 * to runGenerationTask, which records the failure.
 */
#include <algorithm>

#include "ai/media_size.h"
#include "common/base64.h"
#include "tasks/job_steps.h"
#include "tasks/media_keeping.h"
#include "tasks/provider_reference.h"
#include "util/api_error.h"
#include "util/text.h"

namespace tovani {

namespace json = boost::json;

namespace {

std::string decodeImageData(std::string_view text) {
  auto bytes = decodeBase64(text);
  if (!bytes) throw ProviderError(502, "图片接口返回的图片数据无法解码", false);
  return std::move(*bytes);
}

// Entries that are not text, or for which providerReference finds nothing, are left out without
// failing the task, so the result can be shorter than the list or empty.
json::array providerReferences(const JobState& job) {
  json::array references;
  if (const auto* urls = job.options.if_contains("referenceUrls"); urls && urls->is_array()) {
    for (const auto& url : urls->get_array()) {
      if (!url.is_string()) continue;
      if (auto reference = providerReference(job.context, url.get_string())) references.emplace_back(*reference);
    }
  }
  return references;
}

// The count is held between 1 and 4: a missing one gives 1, 0 gives 1 and 9 gives 4. Optional
// fields are left out of the body rather than sent empty.
json::object imageRequest(const JobState& job, const std::string& model) {
  json::object body{
      {"model", model},
      {"prompt", job.task.prompt},
      {"n", std::clamp<std::int64_t>(optionInteger(job.options, "count", 1), 1, 4)},
      {"size", imageSizeForRatio(optionText(job.options, "ratio"))},
      {"response_format", "b64_json"},
  };
  for (const char* key : {"quality", "style"}) {
    if (const auto value = optionText(job.options, key); !value.empty()) body[key] = value;
  }
  if (auto references = providerReferences(job); !references.empty()) {
    body["image"] = std::move(references);
  }
  return body;
}

}  // namespace

void runImageJob(JobState& job) {
  job.task.progress = 10;
  // The last look for a cancellation before the provider is asked; the next save comes only after
  // all pictures are stored.
  if (!job.save()) return;
  const auto models = modelsToTry(job.access.models, ModelKind::Image, job.task.model);
  // The same patient client also downloads the pictures below.
  const ProviderClient client = job.access.client.withLimits(job.access.client.limits().patient(kMediaWait));
  // The body is built anew for each attempt because it carries the model's name.
  const json::value answer = withFallback(client, models, [&](const ProviderClient& bounded, const std::string& model) {
    return bounded.postJson("/images/generations", imageRequest(job, model));
  });

  json::array kept;
  // An answer of another shape leaves nothing to read and ends in the "no usable picture" error
  // below.
  const auto* items = answer.is_object() ? answer.get_object().if_contains("data") : nullptr;
  if (items && items->is_array()) {
    for (const auto& item : items->get_array()) {
      if (!item.is_object()) continue;
      const auto& fields = item.get_object();
      std::string bytes;
      std::string mediaType = "image/png";
      // Inline data wins over an address when an item has both; an item with neither is skipped.
      if (const auto* data = fields.if_contains("b64_json"); data && data->is_string()) {
        bytes = decodeImageData(data->get_string());
      } else if (const auto* url = fields.if_contains("url"); url && url->is_string()) {
        auto file = client.download(url->get_string());
        bytes = std::move(file.body);
        // Parameters are cut off, so "image/jpeg; charset=binary" becomes "image/jpeg". A type
        // that is not a picture leaves image/png in place.
        if (startsWith(file.contentType, "image/")) mediaType = file.contentType.substr(0, file.contentType.find(';'));
      } else {
        continue;
      }
      const KeptMedia media = keepGeneratedMedia(job.context, job.task, "image", mediaType, bytes);
      kept.push_back(json::object{{"url", media.url}, {"asset_id", media.assetId}});
    }
  }
  // One kept picture is enough to complete the task, even if more were asked for.
  if (kept.empty()) throw ProviderError(502, "图片接口未返回可用图片", false);
  job.task.status = "completed";
  job.task.progress = 100;
  job.task.result = json::serialize(json::object{{"data", std::move(kept)}});
  // The outcome does not matter here, as no step follows; a lost claim still throws.
  job.save();
}

}  // namespace tovani
