import { afterAll, beforeAll } from 'vitest';
import { launchChromium, type RunningBrowser } from './browser';
import { startServer, type RunningServer } from './server';

export interface TestEnvironment {
  readonly server: RunningServer;
  readonly browser: RunningBrowser;
}

// One real service and one Chromium for the whole test file, stopped after it.
// `serverArgs` runs first and may start what the service needs (a provider).
export function useServiceAndBrowser(serverArgs: () => Promise<string[]> | string[] = () => []): TestEnvironment {
  let server: RunningServer | undefined;
  let browser: RunningBrowser | undefined;
  beforeAll(async () => {
    server = await startServer(await serverArgs());
    browser = await launchChromium();
  });
  afterAll(async () => {
    await browser?.close();
    await server?.stop();
  });
  return {
    get server() {
      return server!;
    },
    get browser() {
      return browser!;
    },
  };
}
