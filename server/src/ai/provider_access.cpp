/*
 * Prepares a provider call: opens the user's sealed key into a client, and lists the models to try
 * for one kind of work.
 */
#include "ai/provider_access.h"

#include "provider/provider_rules.h"

namespace tovani {

ProviderAccess providerAccess(const ProviderSetup& provider, std::string_view userId, const StopSignal* stop) {
  // A missing address is the service's fault (503), a missing key the user's to mend (400).
  if (provider.baseUrl.empty()) throw ApiError(503, "管理员尚未配置中转接口地址");
  const auto settings = provider.userSettings.findProviderSettings(userId);
  if (!settings || !settings->sealedApiKey) throw ApiError(400, "请先在模型设置中保存 API Key");
  ProviderClient client(provider.baseUrl, provider.keySealer.open(*settings->sealedApiKey), provider.limits);
  client.stopWhen(stop);
  return {std::move(client), settings->models};
}

std::vector<std::string> modelsToTry(const ProviderModels& models, ModelKind kind, std::string_view requested) {
  const auto& [main, list, missing] =
      kind == ModelKind::Chat    ? std::tuple(models.chatModel, models.chatModels, "请先在模型设置中选择对话模型")
      : kind == ModelKind::Image ? std::tuple(models.imageModel, models.imageModels, "请先在模型设置中选择图片生成模型")
                                 : std::tuple(models.videoModel, models.videoModels, "请先在模型设置中选择视频生成模型");
  std::vector<std::string> chain = modelChain(main, list);
  // The saved chain stays behind the requested model as its backups.
  if (!requested.empty()) chain = modelChain(requested, chain);
  // withFallback reads models[0] without checking, so an empty chain must not get out.
  if (chain.empty()) throw ApiError(400, missing);
  return chain;
}

}  // namespace tovani
