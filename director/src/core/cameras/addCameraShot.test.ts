import { expect, test } from 'vitest';
import { TRACKED, UNTRACKED } from '../editor/editor';
import { testEditor } from '../editor/testDoubles';
import { createDefaultProject } from '../project/defaultProject';
import { setViewMode } from '../workspace/workspaceChanges';
import { addCameraShot } from './addCameraShot';
import { DEFAULT_DIRECTOR_VIEW } from './cameraGeometry';

test('a camera position added at the default director view is the default camera position again', () => {
  const { editor } = testEditor();
  editor.apply(addCameraShot(DEFAULT_DIRECTOR_VIEW), TRACKED);
  const { project, selectedObjectIds } = editor.getState();
  const [first, added] = project.cameras;
  expect(added).toEqual({ ...first, id: 'cam_2', name: '机位02' });
  expect(project.objects.at(-1)).toMatchObject({ id: 'cam_object_2', name: '机位02', kind: 'camera', linkedCameraId: 'cam_2', transform: first.transform });
  expect(project.activeCameraId).toBe('cam_2');
  expect(selectedObjectIds).toEqual(['cam_object_2']);
});

test('ids skip taken numbers; without a view the position is set back by the count', () => {
  const { editor } = testEditor();
  const base = createDefaultProject();
  const third = { ...base.cameras[0], id: 'cam_3', name: '机位03' };
  editor.replaceProject({ ...base, cameras: [base.cameras[0], third] });
  editor.apply(addCameraShot(), TRACKED);
  const added = editor.getState().project.cameras.at(-1)!;
  expect(added.id).toBe('cam_4');
  expect(added.name).toBe('机位03');
  expect(added.transform.position).toEqual([3.6, 2.2, 9]);
  expect(added.target).toEqual([0, 1.2, 0]);
  expect(added.fov).toBe(50);
});

test('a view with a rotation keeps it and places the marker behind the eye along it', () => {
  const { editor } = testEditor();
  editor.apply(addCameraShot({ fov: 35, position: [2, 1, 0], target: [9, 9, 9], rotation: [0, Math.PI / 2, 0] }), TRACKED);
  const added = editor.getState().project.cameras.at(-1)!;
  expect(added.transform.rotation).toEqual([0, Math.PI / 2, 0]);
  expect(added.transform.position).toEqual([3.82, 1, 0]);
  expect(added.fov).toBe(35);
});

test('looking through a camera with none active makes the first one active', () => {
  const { editor } = testEditor();
  editor.apply((state) => ({ ...state, project: { ...state.project, activeCameraId: null } }), TRACKED);
  editor.apply(setViewMode('camera'), UNTRACKED);
  expect(editor.getState().project.activeCameraId).toBe('cam_1');
  expect(editor.getState().viewMode).toBe('camera');
});
