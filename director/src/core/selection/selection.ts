import type { Change } from '../editor/editor';
import type { DirectorState } from '../editor/state';
import type { DirectorObject, DirectorProject } from '../project/types';

/** The selected object ids: the list when it has any, else the primary id alone. */
export function selectedIds(state: Pick<DirectorState, 'selectedObjectIds' | 'selectedObjectId'>): string[] {
  if (state.selectedObjectIds.length > 0) return state.selectedObjectIds;
  return state.selectedObjectId ? [state.selectedObjectId] : [];
}

export const crowdMembers = (objects: readonly DirectorObject[], crowdId: string): DirectorObject[] =>
  objects.filter((object) => object.crowdId === crowdId);

/** Picking a camera marker makes its camera position the active one. */
function activateMarker(project: DirectorProject, id: string | null): DirectorProject {
  const marker = id ? project.objects.find((object) => object.id === id) : undefined;
  const cameraId = marker?.kind === 'camera' ? marker.linkedCameraId : undefined;
  if (!cameraId || cameraId === project.activeCameraId || !project.cameras.some((camera) => camera.id === cameraId)) return project;
  return { ...project, activeCameraId: cameraId };
}

export const selectObject =
  (id: string | null): Change =>
  (state) => ({
    ...state,
    project: activateMarker(state.project, id),
    selectedObjectId: id,
    selectedObjectIds: id ? [id] : [],
    selectedCrowdId: null,
    directorInspectorMode: 'auto',
  });

export const selectCrowd =
  (crowdId: string | null): Change =>
  (state) => {
    if (!crowdId) return { ...state, selectedObjectId: null, selectedObjectIds: [], selectedCrowdId: null };
    const members = crowdMembers(state.project.objects, crowdId).map((member) => member.id);
    if (members.length === 0) return state;
    return {
      ...state,
      selectedObjectId: members[members.length - 1],
      selectedObjectIds: members,
      selectedCrowdId: crowdId,
      directorInspectorMode: 'auto',
    };
  };

/** The selection after adding objects: `ids` in order, the last one primary, and the crowd when given. */
export function selectAdded(state: DirectorState, ids: string[], crowdId: string | null = null): DirectorState {
  return {
    ...state,
    selectedObjectId: ids.at(-1) ?? null,
    selectedObjectIds: ids,
    selectedCrowdId: crowdId,
    directorInspectorMode: 'auto',
  };
}

/** Sets the selection to `ids` in order, the last one primary, with no crowd. */
function selectList(state: DirectorState, ids: string[], lastPicked: string | null): DirectorState {
  return {
    ...state,
    project: activateMarker(state.project, lastPicked),
    selectedObjectId: ids.at(-1) ?? null,
    selectedObjectIds: ids,
    selectedCrowdId: null,
    directorInspectorMode: 'auto',
  };
}

export const toggleObjectSelection =
  (id: string): Change =>
  (state) => {
    const current = selectedIds(state);
    const ids = current.includes(id) ? current.filter((other) => other !== id) : [...current, id];
    return selectList(state, ids, current.includes(id) ? null : id);
  };

/** Shift on a crowd row: adds its members unless all are selected, in which case they all go. */
export const toggleCrowdSelection =
  (crowdId: string): Change =>
  (state) => {
    const members = crowdMembers(state.project.objects, crowdId).map((member) => member.id);
    if (members.length === 0) return state;
    const current = selectedIds(state);
    const all = members.every((id) => current.includes(id));
    const ids = all ? current.filter((id) => !members.includes(id)) : [...current, ...members.filter((id) => !current.includes(id))];
    return selectList(state, ids, null);
  };

export const openSceneInspector: Change = (state) => ({
  ...state,
  selectedObjectId: null,
  selectedObjectIds: [],
  selectedCrowdId: null,
  directorInspectorMode: 'scene',
});
