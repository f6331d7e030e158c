import { join } from 'node:path';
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
