import { apiRequest } from '../../api';
import type { ProviderSettings } from '../../types';
import type { ProviderAnswer } from './modelPools';

export function loadProviderSettings(): Promise<ProviderAnswer> {
  return apiRequest<ProviderAnswer>('/provider');
}

/**
 * Sends the chosen models; an empty key keeps the key the service already holds.
 * The key is trimmed as for discovery, so a pasted key with a stray blank or line
 * break is saved as the key that was just tested, and a blank one keeps the saved key.
 * The base address is the administrator's and is not sent.
 */
export async function saveProviderModels(form: ProviderSettings): Promise<void> {
  await apiRequest('/provider/models', {
    method: 'PUT',
    json: {
      apiKey: form.apiKey.trim(),
      chatModel: form.chatModel,
      imageModel: form.imageModel,
      videoModel: form.videoModel,
      chatModels: form.chatModels,
      imageModels: form.imageModels,
      videoModels: form.videoModels,
    },
  });
}
