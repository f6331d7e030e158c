import { TRACKED, UNTRACKED, type DirectorEditor } from '../editor/editor';
import type { DirectorState } from '../editor/state';
import { hostPanoramaAsset, hostPanoramaSet, replaceHostPanoramas, selectPanorama, selectedHostPanorama } from '../panorama/hostPanoramas';
import { isDirectorProject, normalizeProject } from '../project/normalize';
import { sameJson } from '../project/sameJson';
import type { DirectorAsset, DirectorProject } from '../project/types';
import { DIRECTOR_MESSAGES, readEnvelope, readTheme, type CaptureItem, type Theme, type VideoPayload } from './messages';

export interface OpeningState {
  instanceId: string;
  theme: Theme | null;
  project: DirectorProject | null;
}

export function readOpeningState(payload: Record<string, unknown>): OpeningState {
  return {
    instanceId: typeof payload.instanceId === 'string' ? payload.instanceId.trim() : '',
    theme: readTheme(payload.theme),
    project: isDirectorProject(payload.project) ? normalizeProject(payload.project) : null,
  };
}

export interface PageProtocolDeps {
  editor: DirectorEditor;
  /** The page's own origin: the only one it listens to. */
  ownOrigin: string;
  /** Posts to the canvas; the structured clone it makes is the copy the canvas keeps. */
  post(message: { type: string; payload?: unknown }): void;
  applyTheme(theme: Theme): void;
}

export interface PageProtocol {
  receive(origin: string, data: unknown): void;
  sendReady(): void;
  sendClose(): void;
  sendCaptures(captures: CaptureItem[]): void;
  sendVideo(video: VideoPayload): void;
  dispose(): void;
}

/** The director page's side of the channel with the canvas. */
export function createPageProtocol({ editor, ownOrigin, post, applyTheme }: PageProtocolDeps): PageProtocol {
  let openingReceived = false;
  let applyingOpening = false;
  let suppressNextRemoval = false;
  let lastProject = editor.getState().project;
  let lastSent = normalizeProject(lastProject);
  let shownHostPanorama: DirectorAsset | null = selectedHostPanorama(editor.getState());

  // The canvas stores every project the page settles on; undo batches report once, when they close.
  function watchProject(state: DirectorState) {
    if (state.undoBatchDepth > 0 || state.project === lastProject) return;
    lastProject = state.project;
    const normalized = normalizeProject(state.project);
    if (sameJson(normalized, lastSent)) return;
    lastSent = normalized;
    if (openingReceived && !applyingOpening) post({ type: DIRECTOR_MESSAGES.projectChanged, payload: { project: normalized } });
  }

  // Dropping a canvas panorama from the scene, whatever the cause, disconnects it on the canvas.
  function watchPanorama(state: DirectorState) {
    if (state.project.panoramaAssetId !== null) {
      shownHostPanorama = selectedHostPanorama(state);
      return;
    }
    const removed = shownHostPanorama;
    shownHostPanorama = null;
    if (!removed) return;
    if (suppressNextRemoval) {
      suppressNextRemoval = false;
      return;
    }
    post({ type: DIRECTOR_MESSAGES.panoramaRemoved, payload: { edgeId: removed.edgeId, sourceNodeId: removed.sourceNodeId } });
  }

  const unsubscribe = editor.store.subscribe((state) => {
    watchProject(state);
    watchPanorama(state);
  });

  function applyOpeningState(opening: OpeningState) {
    if (opening.theme) applyTheme(opening.theme);
    suppressNextRemoval = editor.getState().project.panoramaAssetId !== null;
    applyingOpening = true;
    try {
      editor.openScopedScene(opening.instanceId || null);
      if (opening.project) editor.replaceProject(opening.project);
    } finally {
      applyingOpening = false;
      suppressNextRemoval = false;
    }
    openingReceived = true;
    lastProject = editor.getState().project;
    lastSent = normalizeProject(lastProject);
    // A canvas without a usable project (a new node's placeholder) adopts the page's.
    if (!opening.project) post({ type: DIRECTOR_MESSAGES.projectChanged, payload: { project: lastSent } });
  }

  function receive(origin: string, data: unknown) {
    if (origin !== ownOrigin) return;
    const envelope = readEnvelope(data);
    if (!envelope) return;
    const { type, payload } = envelope;
    if (type === DIRECTOR_MESSAGES.session) {
      applyOpeningState(readOpeningState(payload));
    } else if (type === DIRECTOR_MESSAGES.panoramas) {
      editor.apply(replaceHostPanoramas(hostPanoramaSet(payload.panoramas)), UNTRACKED);
    } else if (type === DIRECTOR_MESSAGES.panorama) {
      const panorama = hostPanoramaAsset(payload);
      if (!panorama) return;
      editor.apply(replaceHostPanoramas([panorama]), UNTRACKED);
      editor.apply(selectPanorama(panorama.id), TRACKED);
    }
  }

  return {
    receive,
    sendReady: () => post({ type: DIRECTOR_MESSAGES.ready }),
    sendClose: () => post({ type: DIRECTOR_MESSAGES.close }),
    sendCaptures: (captures) => post({ type: DIRECTOR_MESSAGES.capturesSent, payload: { captures } }),
    sendVideo: (video) => post({ type: DIRECTOR_MESSAGES.videoSent, payload: video }),
    dispose: unsubscribe,
  };
}
