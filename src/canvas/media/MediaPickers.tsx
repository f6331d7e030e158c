import type { ChangeEvent } from 'react';
import type { CanvasFeatures } from '../features/canvasFeatures';
import type { PickerKind } from './pickers';

const ACCEPTS: Record<PickerKind, string> = { upload: 'image/*,video/*,audio/*', replace: 'image/*,video/*,audio/*', panorama: 'image/*' };

/** The page's hidden file choosers. */
export function MediaPickers({ features }: { features: CanvasFeatures }) {
  const { pickers, media } = features;
  const chosen = (kind: PickerKind) => (event: ChangeEvent<HTMLInputElement>) => {
    const files = [...(event.currentTarget.files ?? [])];
    // Reset so that choosing the same file again still counts as a choice.
    event.currentTarget.value = '';
    const target = pickers.target();
    if (kind === 'upload') void media.uploadFiles(files);
    else if (target && kind === 'replace') void media.replaceSelectedMedia(target, files[0]);
    else if (target) void media.uploadPanorama(target, files[0]);
  };
  return (
    <>
      {(Object.keys(ACCEPTS) as PickerKind[]).map((kind) => (
        <input
          key={kind}
          ref={(input) => pickers.register(kind, input)}
          type="file"
          hidden
          multiple={kind === 'upload'}
          accept={ACCEPTS[kind]}
          data-picker={kind}
          onChange={chosen(kind)}
        />
      ))}
    </>
  );
}
