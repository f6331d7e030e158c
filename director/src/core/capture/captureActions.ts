import { TRANSIENT, type Change, type DirectorEditor } from '../editor/editor';
import { mediaScopeName } from '../media/mediaStore';
import { addCameraCaptures, clearCameraCaptures, deleteCameraCapture } from './captureStore';

// Screenshots are not part of the project: undo leaves them alone, and the
// media store keeps them; its queue keeps the writes of one scope in order.
function applyAndStore(editor: DirectorEditor, change: Change) {
  const before = editor.getState().cameraCaptures;
  editor.apply(change, TRANSIENT);
  const after = editor.getState().cameraCaptures;
  if (after !== before) void editor.media.writeCaptures(mediaScopeName(editor.scope()), after);
}

export const storeCaptures = (editor: DirectorEditor, cameraId: string | null, dataUrls: string[]) =>
  applyAndStore(editor, addCameraCaptures(cameraId, dataUrls));

export const removeCapture = (editor: DirectorEditor, cameraId: string, captureId: string) =>
  applyAndStore(editor, deleteCameraCapture(cameraId, captureId));

export const clearCaptures = (editor: DirectorEditor) => applyAndStore(editor, clearCameraCaptures);
