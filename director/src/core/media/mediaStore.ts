import type { CameraCapture, CameraCaptureSet } from '../project/types';
import { createKeyedQueue } from './keyedQueue';

/** The raw persistent store of structured values and files (IndexedDB in the page). */
export interface MediaBackend {
  get(key: string): Promise<unknown>;
  put(key: string, value: unknown): Promise<void>;
  delete(key: string): Promise<void>;
}

export type CaptureMap = Record<string, CameraCaptureSet>;

export const MEDIA_DATABASE = 'tovani-3d-director';
export const MEDIA_STORE = 'local_media';

export const mediaScopeName = (scopeId: string | null): string => scopeId ?? 'default';
export const capturesKey = (scope: string): string => `v1:camera-captures:${scope}`;
export const modelFileKey = (scope: string, assetId: string): string => `v1:local-model:${scope}:${assetId}`;

function sanitizeCapture(value: unknown): CameraCapture | null {
  if (typeof value !== 'object' || value === null) return null;
  const { id, index, name, dataUrl } = value as Record<string, unknown>;
  if (typeof id !== 'string' || typeof index !== 'number' || typeof name !== 'string' || typeof dataUrl !== 'string') {
    return null;
  }
  return { id, index, name, dataUrl };
}

export function sanitizeCaptureSet(value: unknown): CameraCaptureSet {
  const stored = typeof value === 'object' && value !== null ? (value as Record<string, unknown>) : {};
  const captures = (Array.isArray(stored.captures) ? stored.captures : [])
    .map(sanitizeCapture)
    .filter((capture): capture is CameraCapture => capture !== null);
  const lastCaptureUrl =
    typeof stored.lastCaptureUrl === 'string' ? stored.lastCaptureUrl : (captures.at(-1)?.dataUrl ?? null);
  return { captures, lastCaptureUrl };
}

/** One sanitised set per given camera; cameras without stored data get an empty set. */
export function capturesForCameras(stored: unknown, cameraIds: readonly string[]): CaptureMap {
  const map = typeof stored === 'object' && stored !== null ? (stored as Record<string, unknown>) : {};
  return Object.fromEntries(
    cameraIds.map((id) => [id, sanitizeCaptureSet(Object.hasOwn(map, id) ? map[id] : undefined)]),
  );
}

/** Screenshots and local model files of the director page, by storage scope. */
export interface MediaStore {
  readCaptures(scope: string): Promise<unknown>;
  /** Queued behind earlier writes of the same scope; failures are ignored. */
  writeCaptures(scope: string, captures: CaptureMap): Promise<void>;
  readModelFile(scope: string, assetId: string): Promise<Blob | undefined>;
  writeModelFile(scope: string, assetId: string, file: Blob): Promise<void>;
  deleteModelFile(scope: string, assetId: string): Promise<void>;
}

export function createMediaStore(backend: MediaBackend): MediaStore {
  const enqueue = createKeyedQueue();
  const write = (key: string, value: unknown) => enqueue(key, () => backend.put(key, value));
  return {
    readCaptures: (scope) => backend.get(capturesKey(scope)),
    writeCaptures: (scope, captures) =>
      write(
        capturesKey(scope),
        Object.fromEntries(Object.entries(captures).map(([id, set]) => [id, sanitizeCaptureSet(set)])),
      ),
    async readModelFile(scope, assetId) {
      const stored = await backend.get(modelFileKey(scope, assetId));
      return stored instanceof Blob ? stored : stored instanceof ArrayBuffer ? new Blob([stored]) : undefined;
    },
    // Bytes rather than a Blob: every web view we run in can keep an ArrayBuffer in IndexedDB.
    writeModelFile: (scope, assetId, file) =>
      enqueue(modelFileKey(scope, assetId), async () =>
        backend.put(modelFileKey(scope, assetId), await file.arrayBuffer()),
      ),
    deleteModelFile: (scope, assetId) =>
      enqueue(modelFileKey(scope, assetId), () => backend.delete(modelFileKey(scope, assetId))),
  };
}
