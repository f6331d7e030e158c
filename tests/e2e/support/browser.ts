import { chromium, type BrowserContext, type BrowserContextOptions } from 'playwright-core';

export interface RunningBrowser {
  /** A first context, ready to use. */
  context: BrowserContext;
  /** Another context with its own storage, like a second device. */
  newContext(options?: BrowserContextOptions): Promise<BrowserContext>;
  close(): Promise<void>;
}

// Debian's Chromium, headless, with fresh profiles and nothing reaching out
// to the network on its own.
export async function launchChromium(): Promise<RunningBrowser> {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  const newContext = (options: BrowserContextOptions = {}) =>
    browser.newContext({ viewport: { width: 1440, height: 900 }, acceptDownloads: true, ...options });
  return {
    context: await newContext(),
    newContext,
    close: () => browser.close(),
  };
}
