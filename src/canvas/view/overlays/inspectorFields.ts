// Choices the inspector's drop-downs offer, from the node and the model settings.
import type { NativeNode } from '../../core/types';
import type { ProviderSettings } from '../../../types';

export const RATIOS = ['16:9', '9:16', '1:1', '4:3'];

type ModelSettings = Pick<ProviderSettings, 'imageModel' | 'videoModel' | 'imageModels' | 'videoModels'>;

/** Videos and video configs choose among video models, everything else among image models. */
export function usesVideoModels(node: NativeNode): boolean {
  return node.type === 'video' || (node.type === 'config' && node.metadata.generationMode === 'video');
}

export function modelChoices(node: NativeNode, settings: ModelSettings): { choices: string[]; value: string } {
  const video = usesVideoModels(node);
  const list = video ? settings.videoModels : settings.imageModels;
  const value = node.metadata.model || (video ? settings.videoModel : settings.imageModel) || '';
  const choices = list.length > 0 ? [...list] : [node.metadata.model || '默认模型'];
  // A model chosen earlier and since dropped from the settings still shows as what it is.
  if (value && !choices.includes(value)) choices.unshift(value);
  return { choices, value: value || choices[0] };
}

/** The model a config switches to when its generation type changes. */
export function modelForMode(mode: 'image' | 'video', settings: ModelSettings): string | undefined {
  const model = mode === 'video' ? settings.videoModel || settings.videoModels[0] : settings.imageModel || settings.imageModels[0];
  return model || undefined;
}

/** A typed size: blank or unreadable entries count as 0, and the minimum applies. */
export function sizeEntry(text: string, minimum: number): number {
  const value = Number(text);
  return Math.max(minimum, Number.isFinite(value) ? value : 0);
}
