import { useState } from 'react';
import { resolveMediaUrl } from '../../api';
import { fileDataUrl } from '../../util/fileDataUrl';
import { randomId } from '../../util/randomId';
import { userMessage } from '../../util/failureText';
import { KIND_TEXTS, type MediaKind } from './labOptions';
import { uploadImageAsset } from './mediaLabApi';
import { referenceNote, type Note } from './notes';
import {
  movedReference,
  NO_FIRST_FRAME,
  withoutReference,
  withReference,
  type FirstFrame,
  type MediaReference,
} from './references';

/** The reference images of the page: an ordered list (image) or one first frame (video). */
export function useReferences(kind: MediaKind, projectId: string, setNote: (note: Note) => void) {
  const [references, setReferences] = useState<readonly MediaReference[]>([]);
  const [firstFrame, setFirstFrame] = useState<FirstFrame>(NO_FIRST_FRAME);
  const [uploading, setUploading] = useState(false);

  /** False, with the reason shown, when uploads cannot be filed anywhere. */
  function canUpload(): boolean {
    if (projectId) return true;
    setNote(referenceNote.needsProject);
    return false;
  }

  async function upload(file: File | undefined) {
    if (!file || !file.type.startsWith('image/') || !canUpload()) return;
    setUploading(true);
    try {
      const preview = await fileDataUrl(file);
      const url = resolveMediaUrl(await uploadImageAsset(projectId, KIND_TEXTS[kind].referenceNamePrefix + file.name, preview));
      if (kind === 'image') {
        setReferences((list) => withReference(list, { id: randomId(), name: file.name, url, preview }));
      } else {
        setFirstFrame({ url, name: file.name, preview });
      }
    } catch (failure) {
      setNote(referenceNote.failed(userMessage(failure)));
    } finally {
      setUploading(false);
    }
  }

  return {
    references,
    firstFrame,
    uploading,
    canUpload,
    upload,
    move: (id: string, offset: -1 | 1) => setReferences((list) => movedReference(list, id, offset)),
    remove: (id: string) => setReferences((list) => withoutReference(list, id)),
    clearFirstFrame: () => setFirstFrame(NO_FIRST_FRAME),
  };
}

export type References = ReturnType<typeof useReferences>;
