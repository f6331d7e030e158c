import type { Change } from '../editor/editor';
import { lookAtRotation } from '../math/rotation';
import { roundVec6, type Vec3 } from '../math/vec3';
import { nextFreeNumber, twoDigit } from '../project/ids';
import type { DirectorCamera, DirectorObject } from '../project/types';
import { markerPositionFromView, type ViewSnapshot } from './cameraGeometry';

/**
 * Adds a camera position that sees what `view` sees (or a default place when
 * there is no view), makes it the active one and selects its marker.
 */
export const addCameraShot =
  (view?: ViewSnapshot): Change =>
  (state) => {
    const { project } = state;
    const n = project.cameras.length + 1;
    const cameraId = `cam_${nextFreeNumber('cam_', n, project.cameras.map((camera) => camera.id))}`;
    const markerId = `cam_object_${nextFreeNumber('cam_object_', n, project.objects.map((object) => object.id))}`;
    const name = `机位${twoDigit(n)}`;

    let position: Vec3;
    let target: Vec3;
    let fov: number;
    let rotation: Vec3;
    if (view) {
      position = markerPositionFromView(view);
      target = [...view.target];
      fov = view.fov;
      rotation = view.rotation ? [...view.rotation] : roundVec6(lookAtRotation(view.position, view.target));
    } else {
      position = roundVec6([1.2 * n, 2.2, 9]);
      target = [0, 1.2, 0];
      fov = 50;
      rotation = roundVec6(lookAtRotation(position, target));
    }

    const camera: DirectorCamera = {
      id: cameraId,
      name,
      fov,
      transform: { position, rotation, scale: [1, 1, 1] },
      targetMode: 'manual',
      target,
    };
    const marker: DirectorObject = {
      id: markerId,
      name,
      kind: 'camera',
      visible: true,
      locked: false,
      transform: structuredClone(camera.transform),
      linkedCameraId: cameraId,
    };
    return {
      ...state,
      project: {
        ...project,
        cameras: [...project.cameras, camera],
        objects: [...project.objects, marker],
        activeCameraId: cameraId,
      },
      selectedObjectId: markerId,
      selectedObjectIds: [markerId],
      selectedCrowdId: null,
      directorInspectorMode: 'auto',
    };
  };
