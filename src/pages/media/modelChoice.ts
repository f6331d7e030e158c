import type { ProviderSettings } from '../../types';
import { mainModelOf, poolOf, promotePoolModel, withPool } from '../settings/modelPools';
import type { MediaKind } from './labOptions';

export const currentModelOf = (settings: ProviderSettings, kind: MediaKind) => mainModelOf(settings, kind);
export const modelListOf = (settings: ProviderSettings, kind: MediaKind) => poolOf(settings, kind);

/** The settings with `id` as the kind's current model, which also leads the kind's model list. */
export function settingsWithModel(settings: ProviderSettings, kind: MediaKind, id: string): ProviderSettings {
  return withPool(settings, kind, promotePoolModel(poolOf(settings, kind), id));
}
