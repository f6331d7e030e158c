import {
  DIRECTOR_MESSAGES,
  readEnvelope,
  type CaptureItem,
  type DirectorPanorama,
  type VideoPayload,
} from '../../../director/src/core/protocol/messages';

/** The desk's storage scope is named after the director node's title, exactly as typed. */
export const directorInstanceId = (title: string): string => `tovani-${title}`;

/** What the canvas does with the desk's reports. */
export interface DirectorReports {
  projectChanged(project: Record<string, unknown>): void;
  panoramaRemoved(edgeId: string, sourceNodeId: string): void;
  /** One call per image, in the order the desk listed them. */
  capture(item: CaptureItem): void;
  video(video: VideoPayload): void;
  close(): void;
}

export interface DirectorLinkDeps {
  ownOrigin: string;
  /** The embedded page's window, the only sender listened to. */
  frame(): unknown;
  /** Posts to the embedded page, addressed to our own origin. */
  post(message: { type: string; payload?: unknown }): void;
  /** The director node as it is now. */
  node(): { title: string; project: unknown };
}

export interface MessageLike {
  origin: string;
  source: unknown;
  data: unknown;
}

const textOf = (value: unknown): string => (value === undefined || value === null ? '' : String(value));
const numberOr = (value: unknown, fallback: number): number => {
  const number = Number(value);
  return Number.isFinite(number) && number !== 0 ? number : fallback;
};

function readCaptures(list: unknown, title: string): CaptureItem[] {
  if (!Array.isArray(list)) return [];
  return list.flatMap((item, index) => {
    const { dataUrl, fileName } = (typeof item === 'object' && item !== null ? item : {}) as Record<string, unknown>;
    if (typeof dataUrl !== 'string' || !dataUrl.startsWith('data:image/')) return [];
    return [{ dataUrl, fileName: typeof fileName === 'string' ? fileName : `${title}-机位-${index + 1}.png` }];
  });
}

function readVideo(payload: Record<string, unknown>, title: string): VideoPayload | null {
  const { blob } = payload;
  if (!(blob instanceof Blob) || blob.size === 0 || !blob.type.startsWith('video/mp4')) return null;
  const duration = Number(payload.durationSeconds);
  return {
    blob,
    fileName: typeof payload.fileName === 'string' ? payload.fileName : `${title}-导演台.mp4`,
    width: numberOr(payload.width, 1280),
    height: numberOr(payload.height, 720),
    durationSeconds: Number.isFinite(duration) ? duration : 0,
  };
}

const sameOffers = (a: readonly DirectorPanorama[], b: readonly DirectorPanorama[]) =>
  a.length === b.length &&
  a.every(
    (offer, index) =>
      offer.edgeId === b[index].edgeId &&
      offer.sourceNodeId === b[index].sourceNodeId &&
      offer.imageUrl === b[index].imageUrl &&
      offer.fileName === b[index].fileName &&
      offer.projectionMode === b[index].projectionMode,
  );

/**
 * The canvas's side of the channel with one open desk: it answers the first
 * ready message with the opening state, keeps the desk's panorama list
 * current, and hands checked reports to the canvas.
 */
export function createDirectorLink(deps: DirectorLinkDeps, reports: DirectorReports) {
  let opened = false;
  let offers: DirectorPanorama[] = [];

  const sendOffers = () => deps.post({ type: DIRECTOR_MESSAGES.panoramas, payload: { panoramas: offers } });

  function receive(event: MessageLike) {
    if (event.origin !== deps.ownOrigin || event.source === null || event.source !== deps.frame()) return;
    const envelope = readEnvelope(event.data);
    if (!envelope) return;
    const { type, payload } = envelope;
    const { title, project } = deps.node();
    switch (type) {
      case DIRECTOR_MESSAGES.ready:
        // A reloaded page sends ready again; it then runs on its own saved scene.
        if (opened) return;
        opened = true;
        deps.post({
          type: DIRECTOR_MESSAGES.session,
          payload: { instanceId: directorInstanceId(title), theme: 'dark', project },
        });
        sendOffers();
        return;
      case DIRECTOR_MESSAGES.projectChanged: {
        const changed = payload.project;
        if (typeof changed === 'object' && changed !== null && !Array.isArray(changed)) {
          reports.projectChanged(changed as Record<string, unknown>);
        }
        return;
      }
      case DIRECTOR_MESSAGES.panoramaRemoved: {
        const edgeId = textOf(payload.edgeId);
        const sourceNodeId = textOf(payload.sourceNodeId);
        if (edgeId && sourceNodeId) reports.panoramaRemoved(edgeId, sourceNodeId);
        return;
      }
      case DIRECTOR_MESSAGES.capturesSent:
        readCaptures(payload.captures, title).forEach(reports.capture);
        return;
      case DIRECTOR_MESSAGES.videoSent: {
        const video = readVideo(payload, title);
        if (video) reports.video(video);
        return;
      }
      case DIRECTOR_MESSAGES.close:
        reports.close();
        return;
    }
  }

  /** Call with the current offers whenever nodes or connections change. */
  function updateOffers(next: DirectorPanorama[]) {
    if (sameOffers(offers, next)) return;
    offers = next;
    if (opened) sendOffers();
  }

  return { receive, updateOffers };
}
