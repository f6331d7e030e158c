/*
 * Lets signed-in users read and save their provider settings and fetch the provider's model list.
 * Each handler resolves the caller first and works on that user's settings only. The API key is
 * sealed before it goes to the store, reported back only as present or absent, and opened again
 * just for the outgoing call in discoverModels. The address called comes from the service's
 * configuration, never from the request.
 */
#include "provider/provider_routes.h"

#include <algorithm>

#include "ai/provider_access.h"
#include "ai/provider_route.h"
#include "auth/authenticate.h"
#include "provider/model_list.h"
#include "provider/provider_client.h"
#include "provider/provider_rules.h"
#include "util/json_fields.h"
#include "util/text.h"
#include "util/text_limits.h"

namespace tovani {
namespace {

json::array listJson(const std::vector<std::string>& models) {
  json::array list;
  for (const auto& model : models) list.emplace_back(model);
  return list;
}

std::string modelField(const json::object& fields, std::string_view key) {
  // An absent field and a blank one both come out as "", so callers need not tell them apart.
  return std::string(trim(optionalText(fields, key, limits::kModelId).value_or("")));
}

// The key goes into a request header to the provider: line breaks and other
// control characters would add headers of the sender's choosing.
std::string apiKeyField(const json::object& fields) {
  std::string key(trim(optionalText(fields, "apiKey", limits::kApiKey).value_or("")));
  // As plain signed char, bytes from 0x80 up would be negative and fail the check below as control
  // characters.
  for (const unsigned char c : key) {
    if (c < 0x20 || c == 0x7f) throw badRequest("API Key 格式不正确");
  }
  return key;
}

// A pool as sent, without blanks and repeats; a lone single model makes a pool of one.
std::vector<std::string> modelPool(const json::object& fields, std::string_view listKey, const std::string& single) {
  std::vector<std::string> pool;
  // The list decides whenever its field is present: an empty array gives an empty pool even if a
  // single model was sent, and null is refused. ["a", " b ", "a", ""] gives a, b in the order
  // sent.
  if (const auto* list = fields.if_contains(listKey)) {
    if (!list->is_array()) throw badRequest("模型列表格式不正确");
    for (const auto& item : list->get_array()) {
      if (!item.is_string()) throw badRequest("模型列表格式不正确");
      checkText(item.get_string(), limits::kModelId);
      std::string id(trim(item.get_string()));
      if (!id.empty() && std::find(pool.begin(), pool.end(), id) == pool.end()) pool.push_back(std::move(id));
    }
  } else if (!single.empty()) {
    pool.push_back(single);
  }
  return pool;
}

Reply getProvider(AiContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const auto settings = context.store.providers.findProviderSettings(caller.user.id);
  // A user without saved settings gets default models and hasApiKey false rather than an error.
  const ProviderModels models = settings ? settings->models : ProviderModels{};
  return Reply::json(json::object{
      {"baseUrl", context.provider.baseUrl},
      {"hasApiKey", settings && settings->sealedApiKey.has_value()},
      {"chatModel", models.chatModel},
      {"imageModel", models.imageModel},
      {"videoModel", models.videoModel},
      {"chatModels", listJson(models.chatModels)},
      {"imageModels", listJson(models.imageModels)},
      {"videoModels", listJson(models.videoModels)},
  });
}

Reply saveProviderModels(AiContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const json::value body = parseJson(request.body);
  const auto& fields = requireObject(body);
  // The models are built anew from the request, so a field left out reaches the store empty
  // instead of keeping its old value. Every field is checked before the save, so a bad one changes
  // nothing.
  ProviderModels models;
  models.chatModel = modelField(fields, "chatModel");
  models.imageModel = modelField(fields, "imageModel");
  models.videoModel = modelField(fields, "videoModel");
  models.chatModels = modelPool(fields, "chatModels", models.chatModel);
  models.imageModels = modelPool(fields, "imageModels", models.imageModel);
  models.videoModels = modelPool(fields, "videoModels", models.videoModel);
  const std::string apiKey = apiKeyField(fields);
  std::optional<std::string> sealed;
  // A blank key is handed on as nullopt, not as a sealed empty string, so the store can tell "no
  // key sent" from a new key.
  if (!apiKey.empty()) sealed = context.provider.keySealer.seal(apiKey);
  context.store.providers.saveProviderSettings(caller.user.id, models, sealed);
  return Reply::ok();
}

Reply discoverModels(AiContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const json::value body = parseJson(request.body);
  const auto& fields = requireObject(body);
  const std::string configured = context.provider.baseUrl;
  if (configured.empty()) throw ApiError(503, "管理员尚未配置中转接口地址");
  const std::string requested = optionalText(fields, "baseUrl", limits::kBaseUrl).value_or("");
  // The address sent is only compared. A blank one passes, and so does the configured one with a
  // trailing "/" added.
  if (!trim(requested).empty() && !isConfiguredProvider(requested, configured)) {
    throw badRequest("只能连接管理员配置的中转接口地址");
  }
  std::string apiKey = apiKeyField(fields);
  // A key in the request comes before the saved one and is not stored here, so a user can try it
  // before saving it.
  if (apiKey.empty()) {
    const auto settings = context.store.providers.findProviderSettings(caller.user.id);
    if (!settings || !settings->sealedApiKey) throw badRequest("请先在模型设置中保存 API Key");
    apiKey = context.provider.keySealer.open(*settings->sealedApiKey);
  }
  ProviderClient client(configured, apiKey, context.provider.limits);
  // Must be set before the call below, which then ends as soon as the caller leaves.
  client.stopWhen(request.clientGone);
  const auto entries = modelEntries(client.getJson("/models"));
  // An answer that arrived but yields no entries is the provider's fault, hence 502 and not an
  // empty list.
  if (!entries) throw ApiError(502, "接口未返回 OpenAI 格式的模型列表");
  return Reply::json(json::object{{"data", *entries}});
}

}  // namespace

void addProviderRoutes(Router& router, AiContext& context) {
  router.add("GET", "/provider", withContext(context, getProvider));
  router.add("PUT", "/provider/models", withContext(context, saveProviderModels));
  router.add("POST", "/models/discover", providerRoute(context, discoverModels));
}

}  // namespace tovani
