import { expect, test } from 'vitest';
import { chooseEncoderSettings, chooseRecorderFormat, recordedFileType } from './videoFormats';

test.each<[string, string[], string | null]>([
  ['baseline 3.1 preferred', ['avc1.42E01F', 'avc1.640028'], 'avc1.42E01F'],
  ['high 4.0 when baseline is refused', ['avc1.640028'], 'avc1.640028'],
  ['none', [], null],
])('encoder codec: %s', async (_name, supported, expected) => {
  const settings = await chooseEncoderSettings(async ({ codec }) => supported.includes(codec));
  expect(settings?.codec ?? null).toBe(expected);
  if (settings) expect(settings).toMatchObject({ width: 1280, height: 720, bitrate: 6_000_000, bitrateMode: 'variable' });
});

test('a support check that throws counts as unsupported', async () => {
  const settings = await chooseEncoderSettings(async ({ codec }) => {
    if (codec === 'avc1.42E01F') throw new Error('crash');
    return true;
  });
  expect(settings?.codec).toBe('avc1.640028');
});

test.each<[string[], string | null]>([
  [['video/mp4;codecs=avc1.42E01E', 'video/mp4'], 'video/mp4;codecs=avc1.42E01E'],
  [['video/mp4'], 'video/mp4'],
  [['video/webm'], null],
])('recorder format among %j is %s', (supported, expected) => {
  const format = chooseRecorderFormat((candidate) => supported.includes(candidate));
  expect(format).toBe(expected);
  if (format) expect(recordedFileType(format)).toBe('video/mp4');
});
