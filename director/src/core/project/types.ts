import type { Vec3 } from '../math/vec3';

export interface Transform {
  position: Vec3;
  /** Euler angles in radians, X, Y, Z order. */
  rotation: Vec3;
  scale: Vec3;
}

export interface DirectorScene {
  scale: number;
  position: Vec3;
  rotation: Vec3;
  backgroundColor: string;
  panoramaYaw: number;
  panoramaRadius: number;
  showLabels: boolean;
  showGrid: boolean;
  snapToGrid: boolean;
  showGround: boolean;
  groundOpacity: number;
  groundHeight: number;
}

export type ProjectionMode = 'equirectangular' | 'backdrop';

export interface DirectorAsset {
  id: string;
  kind: string;
  sourceType: string;
  fileName: string;
  name: string;
  url: string;
  assetSource?: string;
  projectionMode?: ProjectionMode;
  /** Host panoramas only: the canvas connection and node they stand for. */
  edgeId?: string;
  sourceNodeId?: string;
}

export interface CharacterRig {
  rigType: string;
  posePresetId: string;
  controls: Record<string, number>;
}

export interface DirectorObject {
  id: string;
  name: string;
  /** "character", "prop" or "camera"; loaded data may also bring "scene" or "panorama". */
  kind: string;
  visible: boolean;
  locked: boolean;
  transform: Transform;
  bodyType?: string;
  color?: string;
  characterRig?: CharacterRig;
  crowdId?: string;
  crowdLabel?: string;
  geometryType?: string;
  assetRefId?: string;
  linkedCameraId?: string;
}

export type CameraTargetMode = 'manual' | 'object';

export interface DirectorCamera {
  id: string;
  name: string;
  fov: number;
  transform: Transform;
  targetMode: CameraTargetMode;
  target: Vec3;
  targetObjectId?: string | null;
}

export interface KeyframeEasing {
  outgoing?: [number, number];
  incoming?: [number, number];
}

export interface Keyframe {
  time: number;
  value: unknown;
  easing?: KeyframeEasing;
}

export interface TrackTarget {
  targetType: 'object' | 'crowd' | 'camera';
  targetId: string;
  property: 'position' | 'rotation' | 'scale' | 'pose' | 'fov';
}

export interface TimelineTrack extends TrackTarget {
  keyframes: Keyframe[];
}

export interface DirectorTimeline {
  durationSeconds: number;
  tracks: TimelineTrack[];
}

export interface DirectorProject {
  version: 1;
  scene: DirectorScene;
  assets: DirectorAsset[];
  objects: DirectorObject[];
  cameras: DirectorCamera[];
  activeCameraId: string | null;
  panoramaAssetId: string | null;
  timeline: DirectorTimeline;
}

export interface CameraCapture {
  id: string;
  index: number;
  name: string;
  dataUrl: string;
}

export interface CameraCaptureSet {
  captures: CameraCapture[];
  lastCaptureUrl: string | null;
}
