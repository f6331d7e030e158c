import { expect, test } from 'vitest';

test('the transport and the store load outside a browser', async () => {
  const api = await import('./index');
  const { useStudio } = await import('../store/studio');
  expect(api.API_ROOT).toBe('/api');
  useStudio.getState().setCurrentProject('p1');
  expect(useStudio.getState().currentProjectId).toBe('p1');
});
