import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { startListening } from './process';

export const repoRoot = resolve(import.meta.dirname, '../../..');

export interface RunningServer {
  origin: string;
  dataDir: string;
  stop(): Promise<void>;
}

// Starts the real tovani-server on a free loopback port with a fresh data directory.
export async function startServer(extraArgs: string[] = []): Promise<RunningServer> {
  const dataDir = mkdtempSync(join(tmpdir(), 'tovani-e2e-'));
  // Every account of a test file is registered from the loopback address.
  const child = await startListening('tovani-server', join(repoRoot, 'build/bin/tovani-server'), [
    '--listen', '127.0.0.1:0', '--data', dataDir, '--web-root', join(repoRoot, 'dist'),
    '--registrations-per-hour', '10000', ...extraArgs,
  ]);
  return {
    origin: child.origin,
    dataDir,
    async stop() {
      await child.stop();
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}
