import { spawn, type ChildProcess } from 'node:child_process';
import { join } from 'node:path';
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
  const child: ChildProcess = spawn(process.execPath, [join(repoRoot, 'tools/fake-provider/server.mjs')], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr!.on('data', (chunk) => (stderr += chunk));
  const origin = await new Promise<string>((done, fail) => {
    let stdout = '';
    child.stdout!.on('data', (chunk) => {
      stdout += chunk;
      const match = /listening on (http:\/\/[\d.]+:\d+)/.exec(stdout);
      if (match) done(match[1]);
    });
    child.once('exit', (code) => fail(new Error(`fake provider exited (${code}): ${stderr}`)));
  });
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
    async stop() {
      if (child.exitCode === null) {
        const exited = new Promise((done) => child.once('exit', done));
        child.kill('SIGTERM');
        await exited;
      }
    },
  };
}
