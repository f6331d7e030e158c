#include "ai/provider_access.h"

#include "provider/provider_rules.h"

namespace tovani {

ProviderLimits providerLimits(const ServerOptions& options) {
  return {options.providerConnectTimeout, options.providerFirstByteTimeout, options.providerIdleTimeout,
          options.providerDeadline};
}

ProviderAccess providerAccess(AppContext& context, std::string_view userId, const StopSignal* stop) {
  const std::string baseUrl = normalizedBaseUrl(context.options.providerUrl);
  if (baseUrl.empty()) throw ApiError(503, "管理员尚未配置中转接口地址");
  const auto settings = context.store.providers.findProviderSettings(userId);
  if (!settings || !settings->sealedApiKey) throw ApiError(400, "请先在模型设置中保存 API Key");
  ProviderClient client(baseUrl, context.keySealer.open(*settings->sealedApiKey), providerLimits(context.options));
  client.stopWhen(stop);
  return {std::move(client), settings->models};
}

std::vector<std::string> modelsToTry(const ProviderModels& models, ModelKind kind, std::string_view requested) {
  const auto& [main, list, missing] =
      kind == ModelKind::Chat    ? std::tuple(models.chatModel, models.chatModels, "请先在模型设置中选择对话模型")
      : kind == ModelKind::Image ? std::tuple(models.imageModel, models.imageModels, "请先在模型设置中选择图片生成模型")
                                 : std::tuple(models.videoModel, models.videoModels, "请先在模型设置中选择视频生成模型");
  std::vector<std::string> chain = modelChain(main, list);
  if (!requested.empty()) chain = modelChain(requested, chain);
  if (chain.empty()) throw ApiError(400, missing);
  return chain;
}

}  // namespace tovani
