import { afterAll } from 'vitest';
import { join } from 'node:path';
import { useServiceAndBrowser, type TestEnvironment } from './environment';
import { startListening } from './process';
import { repoRoot } from './server';

export interface FakeProvider {
  /** The provider's origin; its OpenAI-compatible API is this + "/v1". */
  origin: string;
  /** Calls one of its `/__control/` actions (see tools/fake-provider/README.md). */
  control(action: string, body?: unknown): Promise<unknown>;
  stop(): Promise<void>;
}

// Starts the scripted OpenAI-compatible provider on a free loopback port.
export async function startFakeProvider(): Promise<FakeProvider> {
  const child = await startListening('fake provider', process.execPath, [join(repoRoot, 'tools/fake-provider/server.mjs')]);
  const { origin } = child;
  return {
    origin,
    async control(action, body = {}) {
      const response = await fetch(`${origin}/__control/${action}`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(body),
      });
      if (!response.ok) throw new Error(`fake provider control ${action}: ${response.status}`);
      return response.json();
    },
    stop: () => child.stop(),
  };
}

/**
 * The file's one service and browser, with a fake provider of their own that
 * starts before the service and stops after the file. `provider` is usable
 * from the file's first test on.
 */
export function useServiceWithFakeProvider(): { env: TestEnvironment; provider: FakeProvider } {
  let started: FakeProvider | undefined;
  const running = () => {
    if (!started) throw new Error('the fake provider has not started yet');
    return started;
  };
  const provider: FakeProvider = {
    get origin() {
      return running().origin;
    },
    control: (action, body) => running().control(action, body),
    stop: async () => started?.stop(),
  };
  const env = useServiceAndBrowser(async () => {
    started = await startFakeProvider();
    return ['--provider-url', `${started.origin}/v1`];
  });
  afterAll(async () => {
    await started?.stop();
  });
  return { env, provider };
}
