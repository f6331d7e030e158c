// The editor: every user action as a change of the editor state. Document
// changes go through the core's pure commands and record one history entry.
import { arrangeFlow } from '../core/arrange';
import { hasMedia, isMediaKind } from '../core/catalog';
import {
  addNode,
  clearCanvas,
  connect,
  copySelection,
  createGroup,
  deleteConnection,
  deleteNode,
  deleteSelection,
  duplicateNode,
  duplicateSelection,
  fitGroupToChildren,
  nudge,
  paste,
  patchNode,
  renamedTitle,
  reverseConnection,
  type Edit,
  type NodeFields,
} from '../core/commands';
import { catalogNode } from '../core/defaults';
import { REFUSALS } from '../core/connections';
import { canvasFileText } from '../core/file';
import { beginEditing, cancelEditing, changeEveryEntry, commit, endEditing, redo, snapshotOf, undo, type Snapshot } from '../core/history';
import type { MetadataPatch } from '../core/nodes';
import { readCanvasFile } from '../core/read';
import type { BackgroundMode, CanvasContent, HandleSide, NativeNodeKind, Point, Viewport } from '../core/types';
import { fitView, focusNode, resetView, stageToWorld, wheelZoom, zoomAround, zoomAtCenter, type StageSize } from '../core/viewport';
import { canvasExtensions } from '../extensions';
import { canvasClipboard } from './clipboard';
import { noSelection, type ActionMenu, type CreateMenu, type EditorState, type EditorStore, type Tool } from './state';

export interface EditorEnvironment {
  /** The stage's top-left corner in window coordinates. */
  stageOrigin(): Point;
  windowSize(): StageSize;
  /** The model new config nodes start with (empty for the service's default). */
  imageModel(): string;
  confirm(message: string): boolean;
}

/** Features whose buttons are in place before the features themselves. */
export type PendingFeature = '3D 导演台';

export function createEditor(store: EditorStore, env: EditorEnvironment) {
  const get = store.getState;
  const set = store.setState;

  /** Records the state before a change, then applies it. */
  function apply(edit: Edit | undefined, extra: Partial<EditorState> = {}): boolean {
    if (!edit) return false;
    const state = get();
    set({
      history: commit(state.history, snapshotOf(state.content)),
      content: edit.content,
      ...(edit.selection ? { selection: new Set(edit.selection), selectedConnection: undefined } : {}),
      ...extra,
    });
    return true;
  }

  /** The world point under a window position given as fractions of the window. */
  function worldAtWindow(fx: number, fy: number): Point {
    const window = env.windowSize();
    const origin = env.stageOrigin();
    return stageToWorld(get().viewport, { x: fx * window.width - origin.x, y: fy * window.height - origin.y });
  }

  const defaultCreationPoint = () => worldAtWindow(0.53, 0.48);

  const stageSize = () => get().stage;
  const closedMenus = { createMenu: undefined, actionMenu: undefined } as const;

  const editor = {
    store,

    /** Replaces everything with a freshly loaded document; history and selection start over. */
    load(content: CanvasContent, viewport: Viewport) {
      set({
        content,
        viewport,
        history: { past: [], future: [] },
        selection: noSelection,
        selectedConnection: undefined,
        connectionDrag: undefined,
        renamingNodeId: undefined,
        ...closedMenus,
      });
    },

    /** Clears what belongs to the previous document while the next one loads. */
    resetForLoad() {
      set({ history: { past: [], future: [] }, selection: noSelection, selectedConnection: undefined, ...closedMenus });
    },

    // ---- history

    undo() {
      const state = get();
      const restored = undo(state.history, state.content);
      if (restored) set({ history: restored.history, content: { ...restored.content }, selection: noSelection });
    },

    redo() {
      const state = get();
      const restored = redo(state.history, state.content);
      if (restored) set({ history: restored.history, content: { ...restored.content }, selection: noSelection });
    },

    /** Records a snapshot taken earlier (at the press of a drag or resize). */
    commitSnapshot(snapshot: Snapshot) {
      set({ history: commit(get().history, snapshot) });
    },

    beginEditing(nodeId: string) {
      const state = get();
      set({ history: beginEditing(state.history, nodeId, state.content) });
    },

    endEditing(nodeId: string) {
      const state = get();
      set({ history: endEditing(state.history, nodeId, state.content) });
    },

    // ---- viewport

    setStageSize(stage: StageSize) {
      const current = get().stage;
      if (current.width !== stage.width || current.height !== stage.height) set({ stage });
    },
    setViewport(viewport: Viewport) {
      set({ viewport });
    },
    wheel(deltaY: number, stagePoint: Point) {
      set({ viewport: wheelZoom(get().viewport, deltaY, stagePoint) });
    },
    /** A trackpad pinch: the zoom follows the fingers about the point between them. */
    pinch(zoom: number, stagePoint: Point) {
      set({ viewport: zoomAround(get().viewport, zoom, stagePoint) });
    },
    setZoom(zoom: number) {
      set({ viewport: zoomAtCenter(get().viewport, zoom, stageSize()) });
    },
    fitView() {
      set({ viewport: fitView(get().content.nodes, stageSize()) });
    },
    resetView() {
      set({ viewport: resetView(stageSize()) });
    },
    focusNode(id: string) {
      const node = get().content.nodes.find((candidate) => candidate.id === id);
      if (node) set({ viewport: focusNode(node, stageSize()) });
    },
    /** The world point under a window position. */
    worldPoint(clientX: number, clientY: number): Point {
      const origin = env.stageOrigin();
      return stageToWorld(get().viewport, { x: clientX - origin.x, y: clientY - origin.y });
    },

    // ---- view settings

    setTool(tool: Tool) {
      set({ tool });
    },
    toggleSnap() {
      set({ snap: !get().snap });
    },
    toggleMinimap() {
      set({ minimapOpen: !get().minimapOpen });
    },
    setBackground(mode: BackgroundMode) {
      // Recorded even when the mode stays, so that every press is one undo step.
      const state = get();
      apply({ content: { ...state.content, backgroundMode: mode } });
    },

    // ---- selection

    selectOnly(id: string) {
      set({ selection: new Set([id]), selectedConnection: undefined });
    },
    setSelection(ids: Iterable<string>) {
      set({ selection: new Set(ids) });
    },
    selectAll() {
      set({ selection: new Set(get().content.nodes.map((node) => node.id)) });
    },
    selectConnection(id: string) {
      set({ selectedConnection: id, selection: noSelection, createMenu: undefined });
    },
    /** Escape: ends a connection drag, clears both selections and closes the menus. */
    escape() {
      set({ connectionDrag: undefined, selection: noSelection, selectedConnection: undefined, ...closedMenus });
    },
    setHovered(id: string | undefined) {
      if (get().hovered !== id) set({ hovered: id });
    },

    // ---- menus

    openCreateMenu(menu: CreateMenu) {
      set({ createMenu: menu, actionMenu: undefined });
    },
    openActionMenu(menu: ActionMenu) {
      if (menu.nodeId) set({ selection: new Set([menu.nodeId]), selectedConnection: undefined, createMenu: undefined, actionMenu: menu });
      else set({ selection: noSelection, selectedConnection: menu.connectionId, createMenu: undefined, actionMenu: menu });
    },
    closeMenus() {
      const state = get();
      if (state.createMenu || state.actionMenu) set(closedMenus);
    },

    // ---- node commands

    addNode(kind: NativeNodeKind, at?: Point, origin?: { nodeId: string; side: HandleSide }) {
      const node = catalogNode(kind, at ?? defaultCreationPoint(), env.imageModel());
      apply(addNode(get().content, node, origin), { createMenu: undefined });
    },
    duplicateNode(id: string) {
      apply(duplicateNode(get().content, id), { actionMenu: undefined });
    },
    copySelection() {
      const state = get();
      const copied = copySelection(state.content, state.selection);
      if (copied) canvasClipboard.set(copied);
    },
    paste() {
      const pasted = paste(get().content, canvasClipboard.get());
      if (pasted && apply(pasted)) canvasClipboard.set(pasted.clipboard);
    },
    duplicateSelection() {
      const state = get();
      apply(duplicateSelection(state.content, state.selection));
    },
    deleteSelection() {
      const state = get();
      apply(deleteSelection(state.content, state.selection, state.selectedConnection), { selectedConnection: undefined });
    },
    deleteNode(id: string) {
      apply(deleteNode(get().content, id), { selectedConnection: undefined, actionMenu: undefined });
    },
    deleteConnection(id: string) {
      apply(deleteConnection(get().content, id), { selectedConnection: undefined, actionMenu: undefined });
    },
    clearCanvas() {
      const edit = clearCanvas(get().content);
      if (!edit || !env.confirm('确定清空当前画布吗？此操作可以用撤销恢复。')) return;
      apply(edit, { selectedConnection: undefined, ...closedMenus });
    },
    createGroup() {
      const state = get();
      const framed = createGroup(state.content, state.selection);
      if (framed) apply(framed);
      else editor.addNode('group');
    },
    fitGroup(id: string) {
      apply(fitGroupToChildren(get().content, id));
    },
    arrangeFlow() {
      const state = get();
      apply(arrangeFlow(state.content, state.selection));
    },
    nudge(dx: number, dy: number) {
      const state = get();
      apply(nudge(state.content, state.selection, dx, dy));
    },
    /** A document change worked out by a feature (generation, import): one undo step. */
    perform(edit: Edit | undefined): boolean {
      return apply(edit);
    },
    /** Changes fields of a node without recording (inspector fields record through pending edits). */
    patchNode(id: string, fields: NodeFields, metadata?: MetadataPatch) {
      set({ content: patchNode(get().content, id, fields, metadata) });
    },
    reverseConnection(id: string) {
      const content = get().content;
      const edit = reverseConnection(content, id);
      if (edit) apply(edit, { selectedConnection: id, actionMenu: undefined });
      else if (content.connections.some((c) => c.id === id)) set({ notice: REFUSALS.cycle });
    },
    /** A connection drawn from a handle. */
    connect(fromNodeId: string, toNodeId: string) {
      apply({ content: connect(get().content, fromNodeId, toNodeId) });
    },

    // ---- renaming

    startRename(id: string) {
      editor.beginEditing(id);
      set({ renamingNodeId: id });
    },
    finishRename(id: string, typed: string) {
      const node = get().content.nodes.find((candidate) => candidate.id === id);
      if (node) set({ content: patchNode(get().content, id, { title: renamedTitle(node.title, typed) }) });
      editor.endEditing(id);
      set({ renamingNodeId: undefined });
    },
    cancelRename() {
      set({ history: cancelEditing(get().history), renamingNodeId: undefined });
    },

    // ---- files

    exportText(projectId: string): string {
      const state = get();
      return canvasFileText(projectId, state.content, state.viewport);
    },
    /** Replaces the content with a canvas file's; throws the reason when the file cannot be read. */
    importText(text: string) {
      const read = readCanvasFile(text);
      apply({ content: read.content, selection: [] }, { viewport: read.viewport, selectedConnection: undefined, createMenu: undefined });
    },

    // ---- things that double-clicks and buttons open

    /** A double-click on a node, by kind. */
    openNode(id: string) {
      const node = get().content.nodes.find((candidate) => candidate.id === id);
      if (!node || node.type === 'group') return;
      if (node.type === 'director') return editor.openDirector(id);
      if (isMediaKind(node.type) && hasMedia(node)) return set({ previewNodeId: id });
      set({ selection: new Set([id]), selectedConnection: undefined, contentFocusRequest: get().contentFocusRequest + 1 });
    },

    openDirector(id: string) {
      if (canvasExtensions.directorOverlay) set({ openDirectorId: id });
      else editor.notAvailable('3D 导演台');
    },
    closeDirector() {
      set({ openDirectorId: undefined });
    },
    closePreview() {
      set({ previewNodeId: undefined });
    },
    /** A change the open desk reports: kept outside the history, stored by the autosave. */
    changeOutsideHistory(change: (content: CanvasContent) => CanvasContent) {
      const state = get();
      const content = change(state.content);
      if (content === state.content) return;
      set({ content, history: changeEveryEntry(state.history, change) });
    },

    notice(text: string | undefined) {
      set({ notice: text });
    },
    /** The seam for features that arrive later: their buttons say so instead of doing nothing. */
    notAvailable(feature: PendingFeature) {
      set({ notice: `“${feature}”功能即将推出，当前版本暂不可用。` });
    },
  };
  return editor;
}

export type Editor = ReturnType<typeof createEditor>;
