// The editor's state: the document being edited plus everything the page
// shows about it for as long as it is open.
import { createStore } from 'zustand/vanilla';
import type { ConnectionDrag } from '../core/connections';
import { starterContent } from '../core/defaults';
import type { Guides } from '../core/drag';
import { emptyHistory, type History } from '../core/history';
import type { CanvasContent, HandleSide, Point, Viewport } from '../core/types';
import type { StageSize } from '../core/viewport';

export type Tool = 'select' | 'pan';

export interface CreateMenu {
  /** Stage position of the menu. */
  screen: Point;
  /** Where new nodes go. */
  world: Point;
  /** Set when the menu was opened by releasing a connection drag over empty space. */
  origin?: { nodeId: string; side: HandleSide };
}

export interface ActionMenu {
  screen: Point;
  nodeId?: string;
  connectionId?: string;
}

export interface Marquee {
  start: Point;
  end: Point;
}

export interface EditorState {
  content: CanvasContent;
  viewport: Viewport;
  /** The stage's size in pixels, measured from the page. */
  stage: StageSize;
  history: History;
  selection: ReadonlySet<string>;
  selectedConnection?: string;
  hovered?: string;
  tool: Tool;
  snap: boolean;
  guides: Guides;
  marquee?: Marquee;
  /** What a gesture under way moves: the view (a pan) or nodes (a drag or resize). */
  transforming?: 'view' | 'nodes';
  dropGroupId?: string;
  connectionDrag?: ConnectionDrag;
  spaceHeld: boolean;
  createMenu?: CreateMenu;
  actionMenu?: ActionMenu;
  minimapOpen: boolean;
  renamingNodeId?: string;
  /** The director node whose desk is open over the canvas. */
  openDirectorId?: string;
  /** The media node shown large over the stage. */
  previewNodeId?: string;
  /** The node whose AI work is under way; one at a time for the whole canvas. */
  busyNodeId?: string;
  /** A short message shown over the stage. */
  notice?: string;
  /** Bumped to send the keyboard focus to the inspector's content field. */
  contentFocusRequest: number;
}

export const noSelection: ReadonlySet<string> = new Set();

export function initialEditorState(): EditorState {
  return {
    content: starterContent(),
    viewport: { x: 0, y: 0, zoom: 1 },
    stage: { width: 1200, height: 700 },
    history: emptyHistory,
    selection: noSelection,
    tool: 'select',
    snap: true,
    guides: {},
    spaceHeld: false,
    minimapOpen: false,
    contentFocusRequest: 0,
  };
}

export function createEditorStore() {
  return createStore<EditorState>()(() => initialEditorState());
}

export type EditorStore = ReturnType<typeof createEditorStore>;
