import type { Desk } from '../../bridge/startDesk';
import type { CapturePreset, CaptureRequest } from '../../core/capture/captureAngles';
import { storeCaptures } from '../../core/capture/captureActions';
import { addCameraShot } from '../../core/cameras/addCameraShot';
import { TRACKED, UNTRACKED } from '../../core/editor/editor';
import { pictureFrame } from '../../core/viewport/pictureFrame';
import { setViewMode } from '../../core/workspace/workspaceChanges';
import { captureShots, type CaptureShot } from '../../view/capture/viewCapture';

export const CAPTURE_PANEL_MESSAGES = {
  noView: 'Viewport capture handler is not registered',
  failed: '机位截图失败',
} as const;

const DEFAULT_PANEL = '26 26 26';
const DEFAULT_TEXT = '255 255 255';

function themeColours() {
  const style = getComputedStyle(document.documentElement);
  return {
    panel: style.getPropertyValue('--panel').trim() || DEFAULT_PANEL,
    text: style.getPropertyValue('--text').trim() || DEFAULT_TEXT,
  };
}

/** Takes the shots of a request in the desk's 3D view, cropped to the frame shown over it. */
export function takeCapture(desk: Desk, request: CaptureRequest): CaptureShot[] {
  const view = desk.view.current;
  if (!view) throw new Error(CAPTURE_PANEL_MESSAGES.noView);
  const state = desk.editor.getState();
  const canvas = view.renderer.domElement;
  const toolbar = document.querySelector<HTMLElement>('.viewport-toolbar');
  const frame = pictureFrame(
    {
      viewWidth: canvas.clientWidth,
      viewHeight: canvas.clientHeight,
      toolbarHeight: toolbar?.offsetHeight ?? 0,
      sidebarsShown: !state.viewportPanelsCollapsed,
      timelineHeight: state.timelineOpen ? state.timelineHeight : 0,
    },
    state.viewportAspectRatio,
  );
  return captureShots(view, state, request, { frame, colours: themeColours() });
}

const nextFrame = () => new Promise<void>((resume) => requestAnimationFrame(() => resume()));

/**
 * The toolbar's screenshot buttons: shots go to a camera position (a new one at
 * the director view's place, or the active one in the camera view), seen through it.
 */
export async function captureFromToolbar(desk: Desk, preset: CapturePreset): Promise<void> {
  const { editor } = desk;
  const state = editor.getState();
  if (!state.capturesReady) return;
  let cameraId = state.project.activeCameraId;
  if (state.viewMode === 'director') {
    editor.apply(addCameraShot(desk.view.current?.currentView()), TRACKED);
    cameraId = editor.getState().project.activeCameraId;
  }
  editor.apply(setViewMode('camera'), UNTRACKED);
  await nextFrame();
  try {
    const shots = takeCapture(desk, { preset, source: 'viewport-toolbar', cameraId });
    storeCaptures(editor, cameraId, shots.map((shot) => shot.dataUrl));
  } catch {
    // The toolbar's screenshots have no place to show a failure; the camera inspector's do.
  }
}

/** The camera inspector's "当前机位截图": one shot through the active camera position. */
export function captureActiveCamera(desk: Desk): string | null {
  const cameraId = desk.editor.getState().project.activeCameraId;
  try {
    const [shot] = takeCapture(desk, { preset: 'current', source: 'camera-panel', cameraId });
    storeCaptures(desk.editor, cameraId, [shot.dataUrl]);
    return null;
  } catch (error) {
    return error instanceof Error && error.message ? error.message : CAPTURE_PANEL_MESSAGES.failed;
  }
}
