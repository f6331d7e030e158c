// The canvas records. Every record is treated as immutable: commands build new
// objects for what they change and share everything else, so that history
// entries and renders can compare by reference.

export type NativeNodeKind = 'text' | 'image' | 'panorama' | 'video' | 'audio' | 'config' | 'director' | 'group';

export type NodeStatus = 'idle' | 'loading' | 'success' | 'error';

export interface Point {
  x: number;
  y: number;
}

export interface NodeMetadata {
  content?: string;
  url?: string;
  color?: string;
  /** Stored documents may carry any text here; only these four are written. */
  status?: NodeStatus | string;
  error?: string;
  runCount?: number;
  generationMode?: 'image' | 'video' | string;
  model?: string;
  ratio?: string;
  batchCount?: number;
  groupId?: string;
  freeResize?: boolean;
  naturalWidth?: number;
  naturalHeight?: number;
  durationMs?: number;
  panoramaProjection?: 'equirectangular';
  directorProject?: Record<string, unknown>;
}

export interface NativeNode {
  readonly id: string;
  readonly type: NativeNodeKind;
  readonly title: string;
  readonly position: Readonly<Point>;
  readonly width: number;
  readonly height: number;
  readonly metadata: Readonly<NodeMetadata>;
}

export interface NativeConnection {
  readonly id: string;
  readonly fromNodeId: string;
  readonly toNodeId: string;
}

export interface NativeAsset {
  id: string;
  kind: string;
  name: string;
  url: string;
  metadata?: { thumbnailUrl?: string };
}

export interface Viewport {
  x: number;
  y: number;
  zoom: number;
}

/** Stored documents may name a mode we do not know; it is kept as stored. */
export type BackgroundMode = 'dots' | 'lines' | 'blank' | (string & {});

/** What the service stores: exactly these four keys. */
export interface CanvasDocument {
  nodes: NativeNode[];
  edges: NativeConnection[];
  viewport: Viewport;
  backgroundMode: BackgroundMode;
}

/** The editable part of a document: what history entries capture. */
export interface CanvasContent {
  readonly nodes: readonly NativeNode[];
  readonly connections: readonly NativeConnection[];
  readonly backgroundMode: BackgroundMode;
}

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Which handle a connection drag started from. */
export type HandleSide = 'source' | 'target';
