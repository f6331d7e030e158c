import { describe, expect, test } from 'vitest';
import { runtimeSettings } from './runtime';

const CLOUD = 'https://cloud.example.com';

describe('runtime settings', () => {
  test.each([
    // where the page runs, with or without the bridge, dev switch → expected
    ['inside the host', 'tovani:', '', true, false, { isHostRuntime: true, desktopRuntime: true, useLocalBackend: false, API_ROOT: `${CLOUD}/api` }],
    ['host scheme before the bridge script ran', 'TOVANI:', '', false, false, { isHostRuntime: true, API_ROOT: `${CLOUD}/api` }],
    ['inside the host with backend=local', 'tovani:', '?backend=local', true, false, { useLocalBackend: true, API_ROOT: 'http://127.0.0.1:3210/api', BACKEND_ORIGIN: 'http://127.0.0.1:3210' }],
    ['inside the host with the development switch', 'tovani:', '', true, true, { useLocalBackend: true, API_ROOT: 'http://127.0.0.1:3210/api' }],
    ['served over https', 'https:', '', false, false, { isHostRuntime: false, nonHttpShell: false, desktopRuntime: false, API_ROOT: '/api', BACKEND_ORIGIN: CLOUD }],
    ['served over http with backend=local', 'http:', '?backend=local', false, false, { useLocalBackend: false, API_ROOT: '/api' }],
    ['another scheme without the bridge', 'file:', '', false, false, { isHostRuntime: false, nonHttpShell: true, desktopRuntime: true, API_ROOT: `${CLOUD}/api` }],
    ['a page with the bridge over http', 'http:', '', true, false, { isHostRuntime: true, nonHttpShell: false, desktopRuntime: true }],
  ])('%s', (_, protocol, search, hasHostBridge, developmentSwitch, expected) => {
    const settings = runtimeSettings({ remoteOrigin: CLOUD, location: { protocol, search }, hasHostBridge, developmentSwitch });
    expect(settings).toMatchObject({ ...expected, CLOUD_API_ROOT: `${CLOUD}/api`, REMOTE_BACKEND_ORIGIN: CLOUD });
  });
});
