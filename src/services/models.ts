import { apiRequest } from '../api';
import type { ModelInfo } from './modelCategory';
import { parseModelList } from './modelList';

/** Asks the service to list the provider's models at the given base address. */
export async function fetchModels(baseUrl: string, apiKey: string): Promise<ModelInfo[]> {
  const key = apiKey.trim();
  const answer = await apiRequest<unknown>('/models/discover', {
    method: 'POST',
    json: { baseUrl: baseUrl.trim().replace(/\/$/, ''), ...(key ? { apiKey: key } : {}) },
  });
  return parseModelList(answer);
}
