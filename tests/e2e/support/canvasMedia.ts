// Media on the canvas from the outside: files dropped as a user drops them,
// pictures made for the purpose, and what a node's media has loaded.
import type { Locator, Page } from 'playwright-core';
import { encodePng } from '../../../tools/fake-provider/png.mjs';
import type { PickedFile } from './mediaLab';

export const png = (name: string, width: number, height: number, seed = 1): PickedFile => ({
  name,
  mimeType: 'image/png',
  buffer: encodePng(width, height, seed),
});

/** Drops files on the stage at a window point, the way a file manager's drag ends. */
export async function dropFiles(page: Page, files: PickedFile[], at: { x: number; y: number }) {
  const payload = files.map((file) => ({ name: file.name, type: file.mimeType, base64: file.buffer.toString('base64') }));
  await page.evaluate(
    ({ payload, at }) => {
      const transfer = new DataTransfer();
      for (const file of payload) {
        const bytes = Uint8Array.from(atob(file.base64), (char) => char.charCodeAt(0));
        transfer.items.add(new File([bytes], file.name, { type: file.type }));
      }
      const stage = document.querySelector('.canvas-stage')!;
      const init = { dataTransfer: transfer, clientX: at.x, clientY: at.y, bubbles: true, cancelable: true };
      stage.dispatchEvent(new DragEvent('dragover', init));
      stage.dispatchEvent(new DragEvent('drop', init));
    },
    { payload, at },
  );
}

/** The picture or video inside a card has loaded real media. */
export function mediaLoaded(card: Locator): Promise<boolean> {
  return card.evaluate((element) => {
    const video = element.querySelector('video');
    if (video) return video.readyState >= 1 && video.duration > 0;
    const image = element.querySelector('img');
    return !!image && image.complete && image.naturalWidth > 0;
  });
}
