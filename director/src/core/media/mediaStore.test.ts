import { expect, test } from 'vitest';
import { memoryMediaBackend } from '../editor/testDoubles';
import { createKeyedQueue } from './keyedQueue';
import { capturesKey, createMediaStore, modelFileKey, sanitizeCaptureSet } from './mediaStore';

test('writes of one key run one after another; other keys do not wait', async () => {
  const enqueue = createKeyedQueue();
  const order: string[] = [];
  let releaseFirst!: () => void;
  const first = enqueue('a', () => new Promise<void>((resume) => (releaseFirst = resume)).then(() => void order.push('a1')));
  const second = enqueue('a', async () => void order.push('a2'));
  const failing = enqueue('a', async () => Promise.reject(new Error('disk full')));
  const third = enqueue('a', async () => void order.push('a3'));
  await enqueue('b', async () => void order.push('b1'));
  expect(order).toEqual(['b1']);
  releaseFirst();
  await Promise.all([first, second, failing, third]);
  expect(order).toEqual(['b1', 'a1', 'a2', 'a3']);
});

test.each<[string, unknown, unknown]>([
  ['nothing stored', undefined, { captures: [], lastCaptureUrl: null }],
  [
    'incomplete captures dropped, last URL from the last kept one',
    { captures: [{ id: 'a', index: 1, name: 'n', dataUrl: 'data:1' }, { id: 'b', index: '2', name: 'n', dataUrl: 'data:2' }, null] },
    { captures: [{ id: 'a', index: 1, name: 'n', dataUrl: 'data:1' }], lastCaptureUrl: 'data:1' },
  ],
  ['stored last URL wins', { captures: [], lastCaptureUrl: 'data:9' }, { captures: [], lastCaptureUrl: 'data:9' }],
])('screenshot set: %s', (_name, stored, expected) => {
  expect(sanitizeCaptureSet(stored)).toEqual(expected);
});

test('model files keep their bytes per scope and asset, and go away on delete', async () => {
  const backend = memoryMediaBackend();
  const store = createMediaStore(backend);
  await store.writeModelFile('tovani-a', 'asset_1', new Blob(['v 0 0 0']));
  expect([...backend.values.keys()]).toEqual([modelFileKey('tovani-a', 'asset_1')]);
  expect(await (await store.readModelFile('tovani-a', 'asset_1'))!.text()).toBe('v 0 0 0');
  expect(await store.readModelFile('default', 'asset_1')).toBeUndefined();
  await store.deleteModelFile('tovani-a', 'asset_1');
  expect(backend.values.size).toBe(0);
  await store.writeCaptures('default', { cam_1: { captures: [], lastCaptureUrl: null } });
  expect(backend.values.get(capturesKey('default'))).toEqual({ cam_1: { captures: [], lastCaptureUrl: null } });
});
