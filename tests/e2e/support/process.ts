import { spawn, type ChildProcess } from 'node:child_process';

export interface ListeningProcess {
  origin: string;
  stop(): Promise<void>;
}

// Starts a program that prints "… listening on http://HOST:PORT" once it is
// ready, and resolves with that origin; fails if the program exits first.
export async function startListening(name: string, command: string, args: string[]): Promise<ListeningProcess> {
  const child: ChildProcess = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr!.on('data', (chunk) => (stderr += chunk));
  const origin = await new Promise<string>((done, fail) => {
    let stdout = '';
    child.stdout!.on('data', (chunk) => {
      stdout += chunk;
      const match = /listening on (http:\/\/[\d.]+:\d+)/.exec(stdout);
      if (match) done(match[1]);
    });
    child.once('exit', (code) => fail(new Error(`${name} exited (${code}): ${stderr}`)));
  });
  return {
    origin,
    async stop() {
      if (child.exitCode === null) {
        const exited = new Promise((done) => child.once('exit', done));
        child.kill('SIGTERM');
        await exited;
      }
    },
  };
}
