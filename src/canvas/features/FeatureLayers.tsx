import type { RefObject } from 'react';
import { AssetLibrary } from '../media/AssetLibrary';
import { MediaPickers } from '../media/MediaPickers';
import { MediaPreview } from '../media/MediaPreview';
import { UploadLayer } from '../media/UploadLayer';
import { useStageDrop } from '../media/useStageDrop';
import type { Editor } from '../state/editor';
import { canvasFeatures } from './canvasFeatures';
import './features.css';

/** The layers the page's media features put over the stage. */
export function FeatureLayers({ editor, stage, projectId }: { editor: Editor; stage: RefObject<HTMLElement | null>; projectId: string }) {
  const features = canvasFeatures(editor);
  useStageDrop(stage, editor, features);
  return (
    <>
      <UploadLayer tracker={features.tracker} />
      <AssetLibrary features={features} projectId={projectId} />
      <MediaPreview editor={editor} />
      <MediaPickers features={features} />
    </>
  );
}
