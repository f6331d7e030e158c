import type { BackdropReply } from './backdropMessages';

/**
 * The seamless backdrop JPEG for a decoded picture, built in a worker. The
 * bitmap is handed over to the worker. Rejects when the worker has no 2D
 * drawing surface or cannot start.
 */
export function buildBackdrop(image: ImageBitmap): Promise<Blob> {
  return new Promise((resolve, reject) => {
    let worker: Worker;
    try {
      worker = new Worker(new URL('./backdropWorker.ts', import.meta.url), { type: 'module' });
    } catch (error) {
      reject(error);
      return;
    }
    const finish = () => worker.terminate();
    worker.onmessage = (event: MessageEvent<BackdropReply>) => {
      finish();
      if (event.data.ok) resolve(event.data.picture);
      else reject(new Error('backdrop failed'));
    };
    worker.onerror = (event) => {
      finish();
      reject(new Error(event.message || 'backdrop worker failed'));
    };
    worker.postMessage({ image }, [image]);
  });
}
