// The canvas document on the service, read and written whole.
import { apiRequest } from '../../api';
import type { CanvasDocument } from '../core/types';
import { createAutosave, type Autosave } from './autosave';

const canvasPath = (projectId: string) => `/projects/${encodeURIComponent(projectId)}/canvas`;

export function loadCanvas(projectId: string): Promise<unknown> {
  return apiRequest(canvasPath(projectId));
}

// Browsers carry at most 64 KiB of bodies in requests that outlive the page.
const KEEPALIVE_LIMIT = 60 * 1024;

async function writeCanvas(projectId: string, document: CanvasDocument, leaving: boolean): Promise<void> {
  // Only a save made as the page goes away needs to outlive it; larger
  // documents then go out as ordinary requests, which may still get through.
  const keepalive = leaving && new TextEncoder().encode(JSON.stringify(document)).length < KEEPALIVE_LIMIT;
  await apiRequest(canvasPath(projectId), { method: 'PUT', json: document, keepalive });
}

// One save queue per project for the whole session: a page visit that ends
// while a save is still under way hands it on to the next visit, so that the
// order of saves holds across visits too.
const queues = new Map<string, Autosave>();

export function autosaveFor(projectId: string): Autosave {
  let queue = queues.get(projectId);
  if (!queue) {
    queue = createAutosave({
      write: (document, { leaving }) => writeCanvas(projectId, document, leaving),
      setTimer: (run, ms) => setTimeout(run, ms),
      clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
    });
    queues.set(projectId, queue);
  }
  return queue;
}
