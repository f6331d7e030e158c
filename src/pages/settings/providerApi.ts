import { apiRequest } from '../../api';
import type { ProviderSettings } from '../../types';
import type { ProviderAnswer } from './modelPools';

export function loadProviderSettings(): Promise<ProviderAnswer> {
  return apiRequest<ProviderAnswer>('/provider');
}

/** Sends the chosen models; an empty key keeps the key the service already holds. The base address is the administrator's. */
export async function saveProviderModels(form: ProviderSettings): Promise<void> {
  await apiRequest('/provider/models', {
    method: 'PUT',
    json: {
      apiKey: form.apiKey,
      chatModel: form.chatModel,
      imageModel: form.imageModel,
      videoModel: form.videoModel,
      chatModels: form.chatModels,
      imageModels: form.imageModels,
      videoModels: form.videoModels,
    },
  });
}
