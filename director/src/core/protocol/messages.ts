// The window messages between the canvas and the director page. Both sides
// import these names so that the channel is spelled in one place.

export const DIRECTOR_MESSAGES = {
  ready: 'tovani:director-ready',
  session: 'tovani:director-session',
  panoramas: 'tovani:director-panoramas',
  panorama: 'tovani:director-panorama',
  projectChanged: 'tovani:director-project-changed',
  panoramaRemoved: 'tovani:director-panorama-removed',
  capturesSent: 'tovani:director-captures-sent',
  videoSent: 'tovani:director-video-sent',
  close: 'tovani:director-close',
} as const;

export type DirectorMessageType = (typeof DIRECTOR_MESSAGES)[keyof typeof DIRECTOR_MESSAGES];

/** A panorama node connected into the director node, as the canvas offers it. */
export interface DirectorPanorama {
  edgeId: string;
  sourceNodeId: string;
  imageUrl: string;
  fileName: string;
  projectionMode: string;
}

export interface CaptureItem {
  dataUrl: string;
  fileName: string;
}

export interface VideoPayload {
  blob: Blob;
  fileName: string;
  width: number;
  height: number;
  durationSeconds: number;
}

export type Theme = 'light' | 'dark';

export interface Envelope {
  type: string;
  payload: Record<string, unknown>;
}

/**
 * The type and payload of a message, or null when it is not one of ours.
 * Anything else in the envelope is ignored; a missing or non-object payload reads as empty.
 */
export function readEnvelope(data: unknown): Envelope | null {
  if (typeof data !== 'object' || data === null) return null;
  const { type, payload } = data as { type?: unknown; payload?: unknown };
  if (typeof type !== 'string' || !Object.values<string>(DIRECTOR_MESSAGES).includes(type)) return null;
  const record = typeof payload === 'object' && payload !== null && !Array.isArray(payload) ? payload : {};
  return { type, payload: record as Record<string, unknown> };
}

export const readTheme = (value: unknown): Theme | null => (value === 'light' || value === 'dark' ? value : null);

/** The address of the director page for one director node. */
export function directorPageAddress(instanceId: string): string {
  return `/director/index.html?instanceId=${encodeURIComponent(instanceId)}&theme=dark`;
}
