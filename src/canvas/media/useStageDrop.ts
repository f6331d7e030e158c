import { useEffect, type RefObject } from 'react';
import type { Editor } from '../state/editor';
import type { CanvasFeatures } from '../features/canvasFeatures';

/** The data type a library card carries its asset id under while dragged. */
export const ASSET_DRAG_TYPE = 'application/x-tovani-asset';

const accepted = (transfer: DataTransfer | null) => !!transfer && (transfer.types.includes('Files') || transfer.types.includes(ASSET_DRAG_TYPE));

/**
 * Files and library cards dropped on the stage: a card becomes a node centred
 * where it was dropped; files are uploaded from the drop point on.
 */
export function useStageDrop(
  stage: RefObject<HTMLElement | null>,
  editor: Editor,
  features: CanvasFeatures,
) {
  useEffect(() => {
    const element = stage.current;
    if (!element) return;
    const over = (event: DragEvent) => {
      if (!accepted(event.dataTransfer)) return;
      event.preventDefault();
      event.dataTransfer!.dropEffect = 'copy';
    };
    const drop = (event: DragEvent) => {
      if (!accepted(event.dataTransfer)) return;
      event.preventDefault();
      const point = editor.worldPoint(event.clientX, event.clientY);
      const assetId = event.dataTransfer!.getData(ASSET_DRAG_TYPE);
      if (assetId) {
        const asset = features.library.getState().assets.find((candidate) => candidate.id === assetId);
        if (asset) features.addAsset(asset, point);
        return;
      }
      void features.media.uploadFiles([...event.dataTransfer!.files], point);
    };
    element.addEventListener('dragover', over);
    element.addEventListener('drop', drop);
    return () => {
      element.removeEventListener('dragover', over);
      element.removeEventListener('drop', drop);
    };
  }, [stage, editor, features]);
}
