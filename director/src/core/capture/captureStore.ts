import type { Change } from '../editor/editor';
import type { CaptureMap } from '../media/mediaStore';
import type { CameraCapture, CameraCaptureSet } from '../project/types';
import { captureName } from './captureNames';

const EMPTY_SET: CameraCaptureSet = { captures: [], lastCaptureUrl: null };

/** The camera position screenshots go to: the given one, else the active one, else the first. */
function captureCameraId(state: Parameters<Change>[0], cameraId: string | null): string | null {
  const { cameras, activeCameraId } = state.project;
  const id = cameraId ?? activeCameraId ?? cameras[0]?.id ?? null;
  return cameras.some((camera) => camera.id === id) ? id : null;
}

// Numbers continue after the largest one in use, so a new id never repeats one still in the list.
const nextIndex = (captures: CameraCapture[]) => captures.reduce((largest, capture) => Math.max(largest, capture.index), 0) + 1;

/** Appends screenshots, in order, to a camera position. Does nothing before the store is loaded. */
export const addCameraCaptures =
  (cameraId: string | null, dataUrls: string[]): Change =>
  (state) => {
    if (!state.capturesReady || dataUrls.length === 0) return state;
    const id = captureCameraId(state, cameraId);
    const camera = state.project.cameras.find((item) => item.id === id);
    if (!camera) return state;
    const set = state.cameraCaptures[camera.id] ?? EMPTY_SET;
    const first = nextIndex(set.captures);
    const added = dataUrls.map((dataUrl, offset): CameraCapture => {
      const index = first + offset;
      return { id: `capture_${index}`, index, name: captureName(camera.name, index), dataUrl };
    });
    return {
      ...state,
      cameraCaptures: {
        ...state.cameraCaptures,
        [camera.id]: { captures: [...set.captures, ...added], lastCaptureUrl: dataUrls.at(-1)! },
      },
    };
  };

export const deleteCameraCapture =
  (cameraId: string, captureId: string): Change =>
  (state) => {
    const set = state.cameraCaptures[cameraId];
    if (!state.capturesReady || !set?.captures.some((capture) => capture.id === captureId)) return state;
    const captures = set.captures.filter((capture) => capture.id !== captureId);
    return {
      ...state,
      cameraCaptures: { ...state.cameraCaptures, [cameraId]: { captures, lastCaptureUrl: captures.at(-1)?.dataUrl ?? null } },
    };
  };

export const clearCameraCaptures: Change = (state) => {
  if (!state.capturesReady) return state;
  const cameraCaptures: CaptureMap = Object.fromEntries(state.project.cameras.map((camera) => [camera.id, EMPTY_SET]));
  return { ...state, cameraCaptures };
};

/** Every screenshot of every camera position, in camera order, for sending them all at once. */
export function allCaptures(state: Parameters<Change>[0]): CameraCapture[] {
  return state.project.cameras.flatMap((camera) => state.cameraCaptures[camera.id]?.captures ?? []);
}
