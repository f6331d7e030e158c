import type { CaptureMap } from '../media/mediaStore';
import type { DirectorAsset, DirectorCamera, DirectorObject, TrackTarget } from '../project/types';
import type { DirectorWorkspace } from '../workspace/workspace';

/** A copied object, with the camera position it stands for when it is a camera marker. */
export interface ClipboardEntry {
  object: DirectorObject;
  camera?: DirectorCamera;
}

/** Keyframes of some tracks shown as if moved, while they are dragged. */
export interface KeyframePreview {
  targets: TrackTarget[];
  from: number;
  to: number;
}

export interface TimelineState {
  timelineOpen: boolean;
  timelineHeight: number;
  timelineAutoKey: boolean;
  timelineTime: number;
  timelineKeyframePreview: KeyframePreview | null;
  timelinePlaying: boolean;
  timelineExporting: boolean;
}

/** State of the page that is never saved. */
export interface DirectorRuntime extends TimelineState {
  clipboard: ClipboardEntry[];
  pasteCounter: number;
  /** Panoramas offered by the canvas for as long as the page lives. */
  hostPanoramas: DirectorAsset[];
  cameraCaptures: CaptureMap;
  capturesReady: boolean;
  /** Object URLs of local model files, by asset id. */
  modelUrls: Record<string, string>;
  /** Depth of the open undo batch; 0 when none is open. */
  undoBatchDepth: number;
}

export type DirectorState = DirectorWorkspace & DirectorRuntime;

export const DEFAULT_TIMELINE_HEIGHT = 260;

export function freshRuntime(): DirectorRuntime {
  return {
    timelineOpen: false,
    timelineHeight: DEFAULT_TIMELINE_HEIGHT,
    timelineAutoKey: false,
    timelineTime: 0,
    timelineKeyframePreview: null,
    timelinePlaying: false,
    timelineExporting: false,
    clipboard: [],
    pasteCounter: 0,
    hostPanoramas: [],
    cameraCaptures: {},
    capturesReady: false,
    modelUrls: {},
    undoBatchDepth: 0,
  };
}

export function workspaceOf(state: DirectorState): DirectorWorkspace {
  return {
    viewMode: state.viewMode,
    selectedObjectId: state.selectedObjectId,
    selectedObjectIds: state.selectedObjectIds,
    selectedCrowdId: state.selectedCrowdId,
    directorInspectorMode: state.directorInspectorMode,
    transformMode: state.transformMode,
    viewportAspectRatio: state.viewportAspectRatio,
    viewportRuleOfThirdsEnabled: state.viewportRuleOfThirdsEnabled,
    viewportPanelsCollapsed: state.viewportPanelsCollapsed,
    project: state.project,
  };
}
