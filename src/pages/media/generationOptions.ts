import type { ImageGenerationOptions, VideoGenerationOptions } from '../../services';
import type { LabOptions, MediaKind } from './labOptions';
import type { FirstFrame, MediaReference } from './references';

export interface RunChoices {
  options: LabOptions;
  model: string;
  references: readonly MediaReference[];
  firstFrame: FirstFrame;
}

/** What a run or retry hands to the generation service besides prompt, ratio and project. */
export function generationOptions(kind: MediaKind, choices: RunChoices): ImageGenerationOptions | VideoGenerationOptions {
  const { options, references, firstFrame } = choices;
  const model = choices.model || undefined;
  if (kind === 'image') {
    return {
      count: options.count,
      quality: options.quality,
      style: options.style,
      model,
      referenceUrls: references.map((reference) => reference.url),
      referenceNames: references.map((reference) => reference.name),
    };
  }
  return {
    seconds: options.seconds,
    cameraMotion: options.cameraMotion,
    model,
    ...(firstFrame.url ? { referenceUrl: firstFrame.url, referenceName: firstFrame.name } : {}),
  };
}
