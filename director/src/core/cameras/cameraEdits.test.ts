import { describe, expect, it } from 'vitest';
import { lookAtPoint } from '../objects/aim';
import { objectById, sceneAfter } from '../objects/testScene';
import type { DirectorCamera } from '../project/types';
import { toggleTimelineAutoKey } from '../timeline/timelineChanges';
import { findTrack } from '../timeline/tracks';
import { viewOfCamera, DEFAULT_DIRECTOR_VIEW } from './cameraGeometry';
import { markerOrientation, patchedCamera, rotationFromMarker, updateCamera } from './cameraEdits';

const closeVec = (actual: number[], expected: number[], digits = 5) => actual.forEach((v, i) => expect(v).toBeCloseTo(expected[i], digits));
const camera = (): DirectorCamera => sceneAfter().project.cameras[0];

describe('camera positions', () => {
  it('the default camera position sees exactly the default director view', () => {
    const view = viewOfCamera(camera());
    closeVec(view.position, DEFAULT_DIRECTOR_VIEW.position);
    expect(view.target).toEqual(DEFAULT_DIRECTOR_VIEW.target);
    expect(view.fov).toBe(DEFAULT_DIRECTOR_VIEW.fov);
  });

  it('moving a manual camera carries its aim point by the same vector; turning keeps its distance straight ahead', () => {
    const start = camera();
    const [x, y, z] = start.transform.position;
    const moved = patchedCamera(start, { transform: { position: [x + 1, y, z] } });
    closeVec(moved.target, [start.target[0] + 1, start.target[1], start.target[2]]);
    const turned = patchedCamera(start, { transform: { rotation: [0, 0.5, 0] } });
    const far = Math.hypot(...start.target.map((v, i) => v - start.transform.position[i]));
    expect(Math.hypot(...turned.target.map((v, i) => v - turned.transform.position[i]))).toBeCloseTo(far, 5);
    closeVec(viewOfCamera(turned).target, turned.target);
  });

  it('switching from an object target back to a manual one keeps the view, and aiming keeps only the roll', () => {
    const state = sceneAfter();
    const character = objectById(state, 'char_default_a');
    const aimed = patchedCamera(camera(), { targetMode: 'object', targetObjectId: character.id, target: lookAtPoint(character), transform: { rotation: [0.4, 0.4, 0.3] } });
    expect(aimed.transform.rotation).toEqual([0, 0, 0.3]);
    const manual = patchedCamera(aimed, { targetMode: 'manual', targetObjectId: null });
    const before = viewOfCamera(aimed);
    const after = viewOfCamera(manual);
    closeVec(after.position, before.position);
    closeVec(after.rotation!, before.rotation!);
  });

  it('turning the marker with the gizmo gives back the rotation it was drawn with, in either mode', () => {
    const manual = patchedCamera(camera(), { transform: { rotation: [0.2, -0.7, 0.1] } });
    closeVec(rotationFromMarker(manual, markerOrientation(manual)), [0.2, -0.7, 0.1]);
    const aimed = patchedCamera(camera(), { targetMode: 'object', transform: { rotation: [0, 0, 0.25] } });
    closeVec(rotationFromMarker(aimed, markerOrientation(aimed)), [0, 0, 0.25]);
  });

  it('keys position, rotation and fov with auto-key on, moves the marker, and ignores a missing id', () => {
    const state = toggleTimelineAutoKey(sceneAfter());
    const next = updateCamera('cam_1', { fov: 35, transform: { position: [1, 2, 3] } })(state);
    expect(objectById(next, 'cam_object_1').transform.position).toEqual([1, 2, 3]);
    expect(findTrack(next.project.timeline.tracks, { targetType: 'camera', targetId: 'cam_1', property: 'fov' })!.keyframes).toEqual([{ time: 0, value: 35 }]);
    expect(next.project.timeline.tracks).toHaveLength(2);
    expect(updateCamera('cam_9', { fov: 20 })(state)).toBe(state);
  });
});
