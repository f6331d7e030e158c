// @vitest-environment jsdom
import { expect, test } from 'vitest';
import { uploadBody } from './assetService';

test.each([0, 1, 2, 3, 3 * 1024 * 1024 + 1])('the upload body of a %i-byte file is the JSON a whole data URL would make', async (size) => {
  const bytes = Uint8Array.from({ length: size }, (_, i) => (i * 7 + 3) % 256);
  const file = new Blob([bytes], { type: 'video/mp4' });
  const body = await uploadBody({ projectId: 'p"1', kind: 'video', name: '镜头 "1".mp4', file });
  expect(JSON.parse(await body.text())).toEqual({
    projectId: 'p"1',
    kind: 'video',
    name: '镜头 "1".mp4',
    dataUrl: `data:video/mp4;base64,${Buffer.from(bytes).toString('base64')}`,
  });
});
