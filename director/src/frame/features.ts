import type { ComponentType } from 'react';
import type { Desk } from '../bridge/startDesk';

import type { CapturePreset } from '../core/capture/captureAngles';

export type { CapturePreset };

/** Props of a menu or panel that opens from the viewport toolbar. */
export interface ToolbarPopupProps {
  onClose(): void;
}

/**
 * The parts of the desk that plug into its frame. A part that is not
 * installed leaves its place empty and its toolbar button disabled.
 */
export interface DeskFeatures {
  sceneTree?: ComponentType;
  inspector?: ComponentType;
  /** The screenshot parts of the camera inspector. */
  cameraCaptureSection?: ComponentType<{ cameraId: string }>;
  cameraCaptureOverview?: ComponentType<{ cameraId: string }>;
  timelinePanel?: ComponentType;
  /** Overlays drawn over the 3D view (axis gizmo, panorama load state). */
  viewportOverlays?: ComponentType[];
  characterMenu?: ComponentType<ToolbarPopupProps>;
  modelLibrary?: ComponentType<ToolbarPopupProps>;
  importPanorama?(desk: Desk, file: File): Promise<void>;
  importLocalModel?(desk: Desk, file: File): Promise<void>;
  captureFromToolbar?(desk: Desk, preset: CapturePreset): Promise<void>;
  /** Films the timeline through the active camera position and sends the MP4 to the canvas. */
  exportVideo?(desk: Desk): Promise<void>;
  copySelection?(desk: Desk): void;
  pasteClipboard?(desk: Desk): void;
  deleteSelection?(desk: Desk): void;
  togglePlayback?(desk: Desk): void;
}

export const deskFeatures: DeskFeatures = {};
