#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "ai/media_size.h"
#include "assets/media_folder.h"
#include "http/mime.h"
#include "media/media_name.h"
#include "tasks/job_steps.h"
#include "tasks/media_keeping.h"
#include "util/api_error.h"
#include "util/text.h"

namespace tovani {

namespace json = boost::json;

namespace {

std::string decodeBase64(std::string_view text) {
  std::string bytes(text.size() * 3 / 4 + 3, '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                        " \r\n", &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    throw ProviderError("图片接口返回的图片数据无法解码", false);
  }
  bytes.resize(length);
  return bytes;
}

std::string dataUrl(std::string_view mediaType, const std::string& bytes) {
  std::string encoded(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  encoded.pop_back();  // the terminating NUL
  return "data:" + std::string(mediaType) + ";base64," + encoded;
}

// A reference picture as the provider can take it: its own address when it is
// on the web, the picture itself when it is a file of this service (which the
// provider cannot reach). Nothing for anything else.
std::optional<std::string> providerReference(const AppContext& context, std::string_view url) {
  if (startsWith(url, "https://") || startsWith(url, "http://") || startsWith(url, "data:image/")) {
    return std::string(url);
  }
  if (!startsWith(url, "/media/")) return std::nullopt;
  const auto name = mediaFileName(url);
  if (!name) return std::nullopt;
  const std::string mediaType = mediaTypeFor(*name);
  if (!startsWith(mediaType, "image/")) return std::nullopt;
  std::ifstream file(MediaFolder(context.options.dataDir).fileFor(*name), std::ios::binary);
  if (!file) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return dataUrl(mediaType, bytes);
}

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
  if (!job.save()) return;
  const auto models = modelsToTry(job.access.models, ModelKind::Image, job.task.model);
  const json::value answer = withFallback(models, [&](const std::string& model) {
    return job.access.client.postJson("/images/generations", imageRequest(job, model), 600);
  });

  json::array kept;
  const auto* items = answer.is_object() ? answer.get_object().if_contains("data") : nullptr;
  if (items && items->is_array()) {
    for (const auto& item : items->get_array()) {
      if (!item.is_object()) continue;
      const auto& fields = item.get_object();
      std::string bytes;
      std::string mediaType = "image/png";
      if (const auto* data = fields.if_contains("b64_json"); data && data->is_string()) {
        bytes = decodeBase64(data->get_string());
      } else if (const auto* url = fields.if_contains("url"); url && url->is_string()) {
        auto file = job.access.client.download(url->get_string());
        bytes = std::move(file.body);
        if (startsWith(file.contentType, "image/")) mediaType = file.contentType.substr(0, file.contentType.find(';'));
      } else {
        continue;
      }
      const KeptMedia media = keepGeneratedMedia(job.context, job.task, "image", mediaType, bytes);
      kept.push_back(json::object{{"url", media.url}, {"asset_id", media.assetId}});
    }
  }
  if (kept.empty()) throw ProviderError("图片接口未返回可用图片", false);
  job.task.status = "completed";
  job.task.progress = 100;
  job.task.result = json::serialize(json::object{{"data", std::move(kept)}});
  job.save();
}

}  // namespace tovani
