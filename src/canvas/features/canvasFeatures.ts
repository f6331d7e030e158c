// The canvas's AI work and media handling, made once per editor so that
// every view of that editor (node tools, inspector, docks, drops) reaches the
// same runs, uploads and panels.
import { resolveMediaUrl } from '../../api';
import { generateMedia, generateText } from '../../services';
import { useStudio } from '../../store/studio';
import { createGenerationRuns, type GenerationDeps } from '../generation/runs';
import type { NativeAsset, Point } from '../core/types';
import type { Editor } from '../state/editor';
import { listAssets, uploadAsset } from '../media/assetService';
import { downloadMedia } from '../media/download';
import { imageSize } from '../media/imageSize';
import { createMediaImports, type MediaDeps } from '../media/imports';
import { createLibraryStore } from '../media/libraryState';
import { createPickers } from '../media/pickers';
import { createUploadTracker } from '../media/uploadProgress';

/** Where new media lands when nothing says where: a little above the window's centre. */
const ASSET_POINT = { x: 0.5, y: 0.45 };

export interface FeatureEnvironment {
  projectId(): string;
  alert(message: string): void;
  confirm(message: string): boolean;
  generation: Pick<GenerationDeps, 'generateMedia' | 'generateText' | 'settings' | 'imageModel'>;
  media: Pick<MediaDeps, 'uploadAsset' | 'resolveUrl' | 'imageSize' | 'download'>;
  listAssets: typeof listAssets;
}

export function createCanvasFeatures(editor: Editor, env: FeatureEnvironment) {
  const tracker = createUploadTracker();
  const generation = createGenerationRuns({ editor, projectId: env.projectId, alert: env.alert, ...env.generation });
  const media = createMediaImports({
    editor,
    projectId: env.projectId,
    alert: env.alert,
    confirm: env.confirm,
    tracker,
    defaultAssetPoint: () => editor.worldPoint(window.innerWidth * ASSET_POINT.x, window.innerHeight * ASSET_POINT.y),
    ...env.media,
  });
  const library = createLibraryStore();
  return {
    generation,
    media,
    /** A library asset as a node; the panel closes behind it. */
    addAsset(asset: NativeAsset, point?: Point) {
      media.addAssetNode(asset, point);
      library.setState({ open: false });
    },
    tracker,
    library,
    pickers: createPickers(),
    projectId: env.projectId,
    listAssets: env.listAssets,
    resume: generation.resume,
    dispose: generation.dispose,
  };
}

export type CanvasFeatures = ReturnType<typeof createCanvasFeatures>;

const pageEnvironment: FeatureEnvironment = {
  projectId: () => useStudio.getState().currentProjectId,
  alert: (message) => window.alert(message),
  confirm: (message) => window.confirm(message),
  generation: {
    generateMedia,
    generateText,
    settings: () => useStudio.getState().settings,
    imageModel: () => useStudio.getState().settings.imageModel,
  },
  media: { uploadAsset, resolveUrl: resolveMediaUrl, imageSize, download: downloadMedia },
  listAssets,
};

const made = new WeakMap<Editor, CanvasFeatures>();

/** The features of an editor on this page, made at first use. */
export function canvasFeatures(editor: Editor): CanvasFeatures {
  let features = made.get(editor);
  if (!features) {
    features = createCanvasFeatures(editor, pageEnvironment);
    made.set(editor, features);
  }
  return features;
}
