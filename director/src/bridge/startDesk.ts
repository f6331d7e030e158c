import { createDirectorEditor, type DirectorEditor } from '../core/editor/editor';
import { createMediaStore } from '../core/media/mediaStore';
import { readTheme, type Theme } from '../core/protocol/messages';
import { createPageProtocol, type PageProtocol } from '../core/protocol/pageProtocol';
import { applyTheme } from '../frame/theme';
import type { SceneView } from '../view/SceneView';
import { indexedDbBackend } from './indexedDbBackend';

export interface Desk {
  editor: DirectorEditor;
  protocol: PageProtocol;
  /** The 3D view while it is shown; captures and new camera positions read it. */
  view: { current: SceneView | null };
}

/**
 * The page's key-value store, or one that lives as long as the page where the
 * browser refuses storage; the desk then works without saving.
 */
function pageStorage(win: Window): Pick<Storage, 'getItem' | 'setItem'> {
  try {
    return win.localStorage;
  } catch {
    const values = new Map<string, string>();
    return { getItem: (key) => values.get(key) ?? null, setItem: (key, value) => void values.set(key, value) };
  }
}

/** Starts the page: its workspace, theme, channel to the canvas and local media. */
export function startDesk(win: Window = window): Desk {
  const address = new URLSearchParams(win.location.search);
  const editor = createDirectorEditor({
    storage: pageStorage(win),
    media: createMediaStore(indexedDbBackend(() => win.indexedDB)),
    objectUrls: { create: (file) => URL.createObjectURL(file), revoke: (url) => URL.revokeObjectURL(url) },
    scopeId: address.get('instanceId'),
  });
  const theme: Theme = readTheme(address.get('theme')) ?? 'dark';
  applyTheme(win.document, theme);

  const ownOrigin = win.location.origin;
  // A page opened on its own has nobody to talk to.
  const canvas = win.parent !== win ? win.parent : null;
  const protocol = createPageProtocol({
    editor,
    ownOrigin,
    post: (message) => canvas?.postMessage(message, ownOrigin),
    applyTheme: (next) => applyTheme(win.document, next),
  });
  win.addEventListener('message', (event) => protocol.receive(event.origin, event.data));
  void editor.hydrateScopedLocalMedia();
  return { editor, protocol, view: { current: null } };
}
