import { DEFAULT_DIRECTOR_VIEW, markerPositionFromView } from '../cameras/cameraGeometry';
import { lookAtRotation } from '../math/rotation';
import { roundVec6 } from '../math/vec3';
import type { DirectorCamera, DirectorObject, DirectorProject, DirectorScene, DirectorTimeline } from './types';

export const DEFAULT_SCENE: DirectorScene = {
  scale: 1,
  position: [0, 0, 0],
  rotation: [0, 0, 0],
  backgroundColor: '#000000',
  panoramaYaw: 0,
  panoramaRadius: 60,
  showLabels: true,
  showGrid: true,
  snapToGrid: false,
  showGround: true,
  groundOpacity: 0.4,
  groundHeight: 0,
};

export const emptyTimeline = (): DirectorTimeline => ({ durationSeconds: 10, tracks: [] });

/** One mannequin and one camera position framing it as the director view first shows it. */
export function createDefaultProject(): DirectorProject {
  const view = DEFAULT_DIRECTOR_VIEW;
  const markerPosition = markerPositionFromView(view);
  const camera: DirectorCamera = {
    id: 'cam_1',
    name: '机位01',
    fov: view.fov,
    transform: {
      position: markerPosition,
      rotation: roundVec6(lookAtRotation(markerPosition, view.target)),
      scale: [1, 1, 1],
    },
    targetMode: 'manual',
    target: [...view.target],
  };
  const character: DirectorObject = {
    id: 'char_default_a',
    name: '角色01',
    kind: 'character',
    visible: true,
    locked: false,
    transform: { position: [0, 0, 0], rotation: [0, 0, 0], scale: [1, 1, 1] },
    bodyType: 'mannequin',
    color: '#4F8EF7',
    characterRig: { rigType: 'ue4-mannequin', posePresetId: 'stand', controls: {} },
  };
  const marker: DirectorObject = {
    id: 'cam_object_1',
    name: camera.name,
    kind: 'camera',
    visible: true,
    locked: false,
    transform: structuredClone(camera.transform),
    linkedCameraId: camera.id,
  };
  return {
    version: 1,
    scene: structuredClone(DEFAULT_SCENE),
    assets: [],
    objects: [character, marker],
    cameras: [camera],
    activeCameraId: camera.id,
    panoramaAssetId: null,
    timeline: emptyTimeline(),
  };
}
