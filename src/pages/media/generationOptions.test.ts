import { describe, expect, test } from 'vitest';
import { generationOptions } from './generationOptions';
import { DEFAULT_OPTIONS } from './labOptions';
import { NO_FIRST_FRAME } from './references';

const references = [
  { id: '1', name: '后.png', url: '/media/b.png', preview: '' },
  { id: '2', name: '前.png', url: '/media/a.png', preview: '' },
];

describe('generationOptions', () => {
  test('an image run sends its choices and the references in list order', () => {
    const options = { ...DEFAULT_OPTIONS, count: 3, quality: 'hd' as const, style: 'natural' as const };
    expect(generationOptions('image', { options, model: 'gpt-image-1', references, firstFrame: NO_FIRST_FRAME })).toEqual({
      count: 3,
      quality: 'hd',
      style: 'natural',
      model: 'gpt-image-1',
      referenceUrls: ['/media/b.png', '/media/a.png'],
      referenceNames: ['后.png', '前.png'],
    });
  });

  test('a video run sends the first frame only when one is set, and no model when none is chosen', () => {
    const firstFrame = { url: '/media/f.png', name: '首帧.png', preview: '' };
    const withFrame = generationOptions('video', { options: DEFAULT_OPTIONS, model: 'sora-2', references, firstFrame });
    expect(withFrame).toEqual({ seconds: 6, cameraMotion: 'slow_push_in', model: 'sora-2', referenceUrl: '/media/f.png', referenceName: '首帧.png' });

    const without = generationOptions('video', { options: DEFAULT_OPTIONS, model: '', references, firstFrame: NO_FIRST_FRAME });
    expect(without).toEqual({ seconds: 6, cameraMotion: 'slow_push_in', model: undefined });
  });
});
