import type { Desk } from '../../bridge/startDesk';
import { TRACKED } from '../../core/editor/editor';
import { addImportedPanorama } from '../../core/panorama/panoramaChoice';
import { isPanoramaFileName, isTwoToOne, PANORAMA_MESSAGES } from '../../core/panorama/panoramaImport';
import { buildBackdrop } from '../../view/environment/buildBackdrop';

/** A panorama file the desk refuses, with the message that says why. */
export class PanoramaImportError extends Error {}

const readAsDataUrl = (blob: Blob) =>
  new Promise<string>((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as string);
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(blob);
  });

/**
 * Imports a chosen picture as the scene's panorama: a 2:1 picture as it is,
 * anything else as a seamless backdrop stored inline so it travels with the project.
 */
export async function importPanorama(desk: Desk, file: File): Promise<void> {
  if (!isPanoramaFileName(file.name)) throw new PanoramaImportError(PANORAMA_MESSAGES.unsupportedFile);
  let image: ImageBitmap;
  try {
    image = await createImageBitmap(file);
  } catch {
    throw new PanoramaImportError(PANORAMA_MESSAGES.unreadable);
  }
  if (isTwoToOne(image.width, image.height)) {
    image.close();
    desk.editor.apply(
      addImportedPanorama({ fileName: file.name, url: desk.editor.objectUrls.create(file), projectionMode: 'equirectangular' }),
      TRACKED,
    );
    return;
  }
  let url: string;
  try {
    url = await readAsDataUrl(await buildBackdrop(image));
  } catch {
    throw new PanoramaImportError(PANORAMA_MESSAGES.noDrawingSurface);
  }
  desk.editor.apply(addImportedPanorama({ fileName: file.name, url, projectionMode: 'backdrop' }), TRACKED);
}
