// Tolerant reading of stored documents, older documents and canvas files.
// Anything unreadable falls back to a default or is dropped; nothing throws
// except for a file that is not a canvas at all.
import { isNodeKind, metaFor } from './catalog';
import { starterContent } from './defaults';
import { newId } from './ids';
import { clampZoom } from './viewport';
import type { BackgroundMode, CanvasContent, NativeConnection, NativeNode, NativeNodeKind, NodeMetadata, Viewport } from './types';

type Loose = Record<string, unknown>;

const isObject = (value: unknown): value is Loose => typeof value === 'object' && value !== null;
const present = (value: unknown) => value !== undefined && value !== null;
const nonEmpty = (value: unknown) => present(value) && value !== '';

/** The value as a number when it reads as one other than zero, else the fallback. */
function nonZeroNumber(value: unknown, fallback: number): number;
function nonZeroNumber(value: unknown, fallback: undefined): number | undefined;
function nonZeroNumber(value: unknown, fallback: number | undefined) {
  const number = typeof value === 'number' || typeof value === 'string' ? Number(value) : NaN;
  return Number.isFinite(number) && number !== 0 ? number : fallback;
}

// Kinds of the first canvas generations, mapped onto today's eight.
const OLDER_KINDS: Record<string, NativeNodeKind> = {
  generator: 'config',
  character: 'text',
  scene: 'text',
  shot: 'text',
  dialogue: 'text',
  idea: 'text',
  story: 'text',
};

function readKind(raw: Loose, data: Loose): NativeNodeKind {
  const stored = nonEmpty(data.kind) ? data.kind : raw.type;
  const kind = typeof stored === 'string' ? (OLDER_KINDS[stored] ?? stored) : stored;
  return isNodeKind(kind) ? kind : 'text';
}

function readMetadata(stored: Loose, data: Loose): NodeMetadata {
  const metadata: NodeMetadata = {
    content: String(present(stored.content) ? stored.content : present(data.text) ? data.text : ''),
    url: String(present(stored.url) ? stored.url : present(data.imageUrl) ? data.imageUrl : ''),
  };
  const color = present(stored.color) ? stored.color : data.color;
  if (present(color)) metadata.color = String(color);
  metadata.status = nonEmpty(stored.status) ? String(stored.status) : 'idle';
  if (present(stored.error)) metadata.error = String(stored.error);
  const runCount = Number(stored.runCount);
  metadata.runCount = typeof stored.runCount === 'number' && Number.isFinite(runCount) ? runCount : 0;
  metadata.generationMode = nonEmpty(stored.generationMode) ? String(stored.generationMode) : 'image';
  if (present(stored.model)) metadata.model = String(stored.model);
  metadata.ratio = nonEmpty(stored.ratio) ? String(stored.ratio) : '16:9';
  const batch = nonZeroNumber(stored.batchCount, 1);
  metadata.batchCount = Math.round(Math.min(4, Math.max(1, batch)));
  if (present(stored.groupId)) metadata.groupId = String(stored.groupId);
  metadata.freeResize = !!stored.freeResize;
  const naturalWidth = nonZeroNumber(stored.naturalWidth, undefined);
  if (naturalWidth !== undefined) metadata.naturalWidth = naturalWidth;
  const naturalHeight = nonZeroNumber(stored.naturalHeight, undefined);
  if (naturalHeight !== undefined) metadata.naturalHeight = naturalHeight;
  const durationMs = nonZeroNumber(stored.durationMs, undefined);
  if (durationMs !== undefined) metadata.durationMs = durationMs;
  if (stored.panoramaProjection === 'equirectangular') metadata.panoramaProjection = 'equirectangular';
  if (isObject(stored.directorProject) && !Array.isArray(stored.directorProject)) {
    metadata.directorProject = stored.directorProject;
  }
  return metadata;
}

/** Reads one stored or older node record; undefined drops it. */
export function migrateNode(raw: unknown): NativeNode | undefined {
  if (!isObject(raw) || !raw.id || !raw.position) return undefined;
  const data = isObject(raw.data) ? raw.data : {};
  const kind = readKind(raw, data);
  const meta = metaFor(kind);
  const position = isObject(raw.position) ? raw.position : {};
  const title = present(raw.title) ? raw.title : present(data.title) ? data.title : meta.label;
  return {
    id: String(raw.id),
    type: kind,
    title: String(title),
    position: { x: nonZeroNumber(position.x, 0), y: nonZeroNumber(position.y, 0) },
    width: nonZeroNumber(raw.width, meta.width),
    height: nonZeroNumber(raw.height, meta.height),
    metadata: readMetadata(isObject(raw.metadata) ? raw.metadata : {}, data),
  };
}

function readConnection(raw: unknown): NativeConnection | undefined {
  if (!isObject(raw)) return undefined;
  const end = (primary: unknown, older: unknown) => String(nonEmpty(primary) ? primary : nonEmpty(older) ? older : '');
  const fromNodeId = end(raw.fromNodeId, raw.source);
  const toNodeId = end(raw.toNodeId, raw.target);
  if (!fromNodeId || !toNodeId) return undefined;
  return { id: nonEmpty(raw.id) ? String(raw.id) : newId(), fromNodeId, toNodeId };
}

/**
 * Connections under `edges`, else `connections`. With `onlyBetween`, a
 * connection is kept only when both of its ends are among those ids.
 */
export function readConnections(document: Loose, onlyBetween?: ReadonlySet<string>): NativeConnection[] {
  const list = Array.isArray(document.edges) ? document.edges : Array.isArray(document.connections) ? document.connections : [];
  const connections: NativeConnection[] = [];
  for (const raw of list) {
    const connection = readConnection(raw);
    if (!connection) continue;
    if (onlyBetween && !(onlyBetween.has(connection.fromNodeId) && onlyBetween.has(connection.toNodeId))) continue;
    connections.push(connection);
  }
  return connections;
}

export function readViewport(raw: unknown): Viewport {
  if (!isObject(raw)) return { x: 0, y: 0, zoom: 1 };
  return { x: nonZeroNumber(raw.x, 0), y: nonZeroNumber(raw.y, 0), zoom: clampZoom(nonZeroNumber(raw.zoom, 1)) };
}

function readNodes(list: unknown[]): NativeNode[] {
  const nodes: NativeNode[] = [];
  for (const raw of list) {
    const node = migrateNode(raw);
    if (node) nodes.push(node);
  }
  return nodes;
}

export interface ReadDocument {
  content: CanvasContent;
  viewport: Viewport;
}

/**
 * The service's answer as the canvas opens it. A document without a node list
 * has never been saved and opens as the starter example.
 */
export function readStoredDocument(raw: unknown): ReadDocument {
  if (!isObject(raw) || Array.isArray(raw)) throw new Error('画布数据无法读取');
  const backgroundMode: BackgroundMode = nonEmpty(raw.backgroundMode) ? String(raw.backgroundMode) : 'dots';
  const viewport = readViewport(raw.viewport);
  if (!Array.isArray(raw.nodes)) {
    return { content: { ...starterContent(), backgroundMode }, viewport };
  }
  return { content: { nodes: readNodes(raw.nodes), connections: readConnections(raw), backgroundMode }, viewport };
}

/** The content of a canvas file; throws the message the import dialog shows. */
export function readCanvasFile(text: string): ReadDocument {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch (error) {
    throw new Error((error as Error)?.message || '文件格式不正确');
  }
  if (!isObject(parsed) || !Array.isArray(parsed.nodes)) throw new Error('文件中没有可导入的节点数据');
  const nodes = readNodes(parsed.nodes);
  const ids = new Set(nodes.map((node) => node.id));
  const mode = parsed.backgroundMode;
  return {
    content: {
      nodes,
      connections: readConnections(parsed, ids),
      backgroundMode: mode === 'lines' || mode === 'blank' ? mode : 'dots',
    },
    viewport: readViewport(parsed.viewport),
  };
}
