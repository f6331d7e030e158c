import type { BrowserContext, Frame, Page } from 'playwright-core';
import { expect } from 'vitest';

export interface DeskMessage {
  origin: string;
  fromDesk: boolean;
  type: string;
  payload?: any;
}

/**
 * A page on the service's origin that embeds the director page the way the
 * canvas does, records what the desk posts and posts to it on the test's behalf.
 */
export async function openDeskHarness(context: BrowserContext, origin: string, instanceId: string) {
  const page = await context.newPage();
  // The harness is written into a page the service really served, so that it
  // counts as a local page for Chromium and may embed other local origins.
  await page.goto(`${origin}/director-harness`, { waitUntil: 'commit' });
  await page.setContent(`<!doctype html><html><body style="margin:0">
    <iframe id="desk" title="3D 导演台" style="border:0;width:100vw;height:100vh;display:block"></iframe>
    <script>
      window.deskMessages = [];
      const desk = document.getElementById('desk');
      window.addEventListener('message', (event) => {
        window.deskMessages.push({ origin: event.origin, fromDesk: event.source === desk.contentWindow, ...event.data });
      });
      window.postToDesk = (message) => desk.contentWindow.postMessage(message, location.origin);
    </script></body></html>`);
  await page.evaluate((src) => {
    (document.getElementById('desk') as HTMLIFrameElement).src = src;
  }, `/director/index.html?instanceId=${encodeURIComponent(instanceId)}&theme=dark`);
  const harness = new DeskHarness(page);
  await harness.waitFor('tovani:director-ready');
  return harness;
}

export class DeskHarness {
  constructor(readonly page: Page) {}

  desk(): Frame {
    const frame = this.page.frames().find((candidate) => candidate.url().includes('/director/index.html'));
    if (!frame) throw new Error('the director page is not embedded');
    return frame;
  }

  messages(): Promise<DeskMessage[]> {
    return this.page.evaluate(() => (window as any).deskMessages);
  }

  async messagesOf(type: string): Promise<DeskMessage[]> {
    return (await this.messages()).filter((message) => message.type === type);
  }

  /** Waits until the desk has posted `count` messages of the type; returns the last. */
  async waitFor(type: string, count = 1): Promise<DeskMessage> {
    await expect.poll(async () => (await this.messagesOf(type)).length, { timeout: 15_000 }).toBeGreaterThanOrEqual(count);
    const [message] = (await this.messagesOf(type)).slice(count - 1, count);
    expect(message.fromDesk).toBe(true);
    return message;
  }

  /** A value of the desk's media store (IndexedDB), read inside the desk. */
  mediaValue(key: string): Promise<unknown> {
    return this.desk().evaluate(
      (name) =>
        new Promise((done, fail) => {
          const opening = indexedDB.open('tovani-3d-director');
          opening.onerror = () => fail(opening.error);
          opening.onsuccess = () => {
            const read = opening.result.transaction('local_media').objectStore('local_media').get(name);
            read.onsuccess = () => done(read.result);
            read.onerror = () => fail(read.error);
          };
        }),
      key,
    );
  }

  /** The colour the 3D view drew near its top edge, where only the sky shows. */
  skyColour(): Promise<number[]> {
    return this.desk().evaluate(() => {
      const scene = document.querySelector<HTMLCanvasElement>('.scene-canvas')!;
      const probe = document.createElement('canvas');
      probe.width = scene.width;
      probe.height = scene.height;
      const context = probe.getContext('2d')!;
      context.drawImage(scene, 0, 0);
      return Array.from(context.getImageData(Math.floor(scene.width / 2), 2, 1, 1).data.slice(0, 3));
    });
  }

  post(type: string, payload?: unknown) {
    return this.page.evaluate((message) => (window as any).postToDesk(message), { type, payload });
  }

  async reloadDesk() {
    await this.page.evaluate(() => {
      (window as any).deskMessages = [];
      const desk = document.getElementById('desk') as HTMLIFrameElement;
      desk.contentWindow!.location.reload();
    });
    await this.waitFor('tovani:director-ready');
  }
}
