import type { DirectorState } from '../editor/state';
import { isLocalModel } from '../objects/modelAssets';
import { sameJson } from '../project/sameJson';
import type { DirectorObject } from '../project/types';

export interface ObjectRow {
  kind: 'object';
  id: string;
  name: string;
  visible: boolean;
  locked: boolean;
  isCamera: boolean;
  /** A local model file that could not be found on this device. */
  missing: boolean;
}

export interface CrowdRow {
  kind: 'crowd';
  id: string;
  name: string;
  /** Members shown in the preview: all of them, or those matching the search. */
  members: Array<{ id: string; name: string }>;
  memberIds: string[];
}

export type TreeRow = ObjectRow | CrowdRow;

export interface TreeGroup {
  title: '角色' | '群众' | '几何体' | '我的模型' | '摄像机';
  rows: TreeRow[];
}

const GROUP_ORDER: TreeGroup['title'][] = ['角色', '群众', '几何体', '我的模型', '摄像机'];

/**
 * The scene tree: rows by group in `objects` order, narrowed by the search text (a plain
 * case-sensitive substring of a row's name, or of a crowd member's name). Empty groups are left out.
 */
export function sceneTreeGroups(state: Pick<DirectorState, 'project' | 'modelUrls' | 'capturesReady'>, search: string): TreeGroup[] {
  const { objects, assets } = state.project;
  const assetById = new Map(assets.map((asset) => [asset.id, asset]));
  const crowdLabels = new Map<string, string>();
  for (const object of objects) {
    if (object.crowdId && object.crowdLabel && !crowdLabels.has(object.crowdId)) crowdLabels.set(object.crowdId, object.crowdLabel);
  }

  const objectRow = (object: DirectorObject): ObjectRow => {
    const asset = object.assetRefId ? assetById.get(object.assetRefId) : undefined;
    return {
      kind: 'object',
      id: object.id,
      name: object.name,
      visible: object.visible,
      locked: object.locked,
      isCamera: object.kind === 'camera',
      missing: !!asset && isLocalModel(asset) && state.capturesReady && !state.modelUrls[asset.id],
    };
  };

  const groups = new Map<TreeGroup['title'], TreeRow[]>(GROUP_ORDER.map((title) => [title, []]));
  const crowdRows = new Map<string, CrowdRow>();
  for (const object of objects) {
    if (object.kind === 'character') {
      const label = object.crowdId ? crowdLabels.get(object.crowdId) : undefined;
      if (label === undefined) {
        groups.get('角色')!.push(objectRow(object));
        continue;
      }
      let row = crowdRows.get(object.crowdId!);
      if (!row) {
        row = { kind: 'crowd', id: object.crowdId!, name: label, members: [], memberIds: [] };
        crowdRows.set(object.crowdId!, row);
        groups.get('群众')!.push(row);
      }
      row.members.push({ id: object.id, name: object.name });
      row.memberIds.push(object.id);
    } else if (object.kind === 'camera') {
      groups.get('摄像机')!.push(objectRow(object));
    } else if (object.assetRefId) {
      const asset = assetById.get(object.assetRefId);
      if (!asset || asset.sourceType === 'model') groups.get('我的模型')!.push(objectRow(object));
    } else if (object.kind === 'prop' || object.kind === 'scene') {
      groups.get('几何体')!.push(objectRow(object));
    }
  }

  return GROUP_ORDER.map((title) => ({ title, rows: groups.get(title)!.flatMap((row) => matching(row, search)) })).filter(
    (group) => group.rows.length > 0,
  );
}

type TreeSource = Pick<DirectorState, 'project' | 'modelUrls' | 'capturesReady'>;

/**
 * `sceneTreeGroups` that hands back the very groups it gave before while the rows read the same.
 * The tree shows names, not places: a crowd dragged about makes a new project on every frame and
 * must not re-render the tree.
 */
export function steadySceneTreeGroups(): (state: TreeSource, search: string) => TreeGroup[] {
  let last: { objects: unknown; assets: unknown; modelUrls: unknown; capturesReady: boolean; search: string; groups: TreeGroup[] } | null = null;
  return (state, search) => {
    const { objects, assets } = state.project;
    const { modelUrls, capturesReady } = state;
    if (last && last.objects === objects && last.assets === assets && last.modelUrls === modelUrls && last.capturesReady === capturesReady && last.search === search) {
      return last.groups;
    }
    const fresh = sceneTreeGroups(state, search);
    const groups = last && sameJson(last.groups, fresh) ? last.groups : fresh;
    last = { objects, assets, modelUrls, capturesReady, search, groups };
    return groups;
  };
}

/** The crowds present, as one text that stays equal while they do. */
export const crowdIdsText = (objects: readonly DirectorObject[]): string => [...new Set(objects.flatMap((object) => (object.crowdId ? [object.crowdId] : [])))].join('\n');

function matching(row: TreeRow, search: string): TreeRow[] {
  if (!search || row.name.includes(search)) return [row];
  if (row.kind === 'object') return [];
  const members = row.members.filter((member) => member.name.includes(search));
  return members.length > 0 ? [{ ...row, members }] : [];
}
