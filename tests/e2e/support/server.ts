import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

export const repoRoot = resolve(import.meta.dirname, '../../..');

export interface RunningServer {
  origin: string;
  dataDir: string;
  stop(): Promise<void>;
}

// Starts the real tovani-server on a free loopback port with a fresh data directory.
export async function startServer(extraArgs: string[] = []): Promise<RunningServer> {
  const dataDir = mkdtempSync(join(tmpdir(), 'tovani-e2e-'));
  const child: ChildProcess = spawn(
    join(repoRoot, 'build/bin/tovani-server'),
    ['--listen', '127.0.0.1:0', '--data', dataDir, '--web-root', join(repoRoot, 'dist'), ...extraArgs],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  );
  let stderr = '';
  child.stderr!.on('data', (chunk) => (stderr += chunk));
  const origin = await new Promise<string>((done, fail) => {
    let stdout = '';
    child.stdout!.on('data', (chunk) => {
      stdout += chunk;
      const match = /listening on (http:\/\/[\d.]+:\d+)/.exec(stdout);
      if (match) done(match[1]);
    });
    child.once('exit', (code) => fail(new Error(`tovani-server exited (${code}): ${stderr}`)));
  });
  return {
    origin,
    dataDir,
    async stop() {
      if (child.exitCode === null) {
        const exited = new Promise((done) => child.once('exit', done));
        child.kill('SIGTERM');
        await exited;
      }
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}
