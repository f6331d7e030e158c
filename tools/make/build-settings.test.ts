import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { describe, expect, test } from 'vitest';
import { buildSettings } from '../../build-settings';

const printer = fileURLToPath(new URL('./print-build-setting.cmake', import.meta.url));

function cmakeValue(name: string, env: NodeJS.ProcessEnv): string {
  return execFileSync('cmake', [`-DNAME=${name}`, '-P', printer], { env, encoding: 'utf8' }).trim();
}

describe('the pages and the C++ build read one cloud origin', () => {
  const { REMOTE_BACKEND_ORIGIN: _ignored, ...withoutSetting } = process.env;
  test.each([
    ['the default', withoutSetting],
    ['an empty variable', { ...withoutSetting, REMOTE_BACKEND_ORIGIN: '' }],
    ['a deployment origin', { ...withoutSetting, REMOTE_BACKEND_ORIGIN: 'https://cloud.tovani.example' }],
  ])('%s', (_, env) => {
    expect(cmakeValue('REMOTE_BACKEND_ORIGIN', env)).toBe(buildSettings(env).REMOTE_BACKEND_ORIGIN);
  });
});
