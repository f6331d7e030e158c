import type { Desk } from '../../bridge/startDesk';
import { TRACKED, TRANSIENT } from '../../core/editor/editor';
import { mediaScopeName } from '../../core/media/mediaStore';
import { copySelectedObjects, pasteClipboardObjects } from '../../core/objects/clipboard';
import { deleteSelectedObject } from '../../core/objects/deleteObjects';

export const copySelection = (desk: Desk) => desk.editor.apply(copySelectedObjects, TRANSIENT);
export const pasteClipboard = (desk: Desk) => desk.editor.apply(pasteClipboardObjects, TRACKED);

/** Deletes the selection; screenshots of removed camera positions leave the media store too. */
export function deleteSelection(desk: Desk) {
  const { editor } = desk;
  const before = editor.getState();
  editor.apply(deleteSelectedObject, TRACKED);
  const after = editor.getState();
  if (after.cameraCaptures !== before.cameraCaptures) {
    void editor.media.writeCaptures(mediaScopeName(editor.scope()), after.cameraCaptures).catch(() => undefined);
  }
}
