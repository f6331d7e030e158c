import { emptyTimeline } from './defaultProject';
import type { CharacterRig, DirectorAsset, DirectorCamera, DirectorObject, DirectorProject } from './types';

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/**
 * Whether a value coming from the canvas or from saved data can be taken as a
 * project. Deliberately shallow: the rest is repaired by normalisation.
 */
export function isDirectorProject(value: unknown): value is DirectorProject {
  return (
    isRecord(value) &&
    value.version === 1 &&
    Array.isArray(value.assets) &&
    Array.isArray(value.objects) &&
    Array.isArray(value.cameras) &&
    isRecord(value.scene) &&
    typeof value.scene.backgroundColor === 'string'
  );
}

/**
 * The form in which a project is kept, saved and sent. Records that need no
 * repair are returned as they are, so normalising a kept project costs little
 * and keeps sharing with earlier undo snapshots. Never mutates its input.
 */
export function normalizeProject(project: DirectorProject): DirectorProject {
  const scene = project.scene.showGrid === undefined ? { ...project.scene, showGrid: true } : project.scene;
  const timeline = isRecord(project.timeline) && Array.isArray(project.timeline.tracks) ? project.timeline : emptyTimeline();
  const assets = mapChanged(project.assets, normalizeAsset);
  const objects = mapChanged(project.objects, normalizeObject);
  const cameras = mapChanged(project.cameras, normalizeCamera);
  if (
    scene === project.scene &&
    timeline === project.timeline &&
    assets === project.assets &&
    objects === project.objects &&
    cameras === project.cameras
  ) {
    return project;
  }
  return { ...project, scene, timeline, assets, objects, cameras };
}

// Entries that are not records cannot be drawn or edited and would break every
// later step, so they are dropped.
function mapChanged<T>(list: unknown[], repair: (entry: T) => T): T[] {
  let changed = false;
  const result: T[] = [];
  for (const entry of list) {
    if (!isRecord(entry)) {
      changed = true;
      continue;
    }
    const repaired = repair(entry as T);
    if (repaired !== entry) changed = true;
    result.push(repaired);
  }
  return changed ? result : (list as T[]);
}

// Model files live in the page's media store; their object URLs die with the page.
function normalizeAsset(asset: DirectorAsset): DirectorAsset {
  return asset.sourceType === 'model' && asset.url !== '' ? { ...asset, url: '' } : asset;
}

// Screenshots live in the page's media store, never in the project.
function normalizeCamera(camera: DirectorCamera): DirectorCamera {
  if (!('captures' in camera) && !('lastCaptureUrl' in camera)) return camera;
  const { captures: _captures, lastCaptureUrl: _last, ...rest } = camera as DirectorCamera & {
    captures?: unknown;
    lastCaptureUrl?: unknown;
  };
  return rest;
}

function normalizeObject(object: DirectorObject): DirectorObject {
  if (object.kind !== 'character') return object;
  const rig: Partial<CharacterRig> | undefined = isRecord(object.characterRig) ? object.characterRig : undefined;
  if (rig?.rigType === 'ue4-mannequin') return object;
  return {
    ...object,
    characterRig: {
      rigType: 'ue4-mannequin',
      posePresetId: typeof rig?.posePresetId === 'string' ? rig.posePresetId : 'stand',
      controls: isRecord(rig?.controls) ? (rig.controls as Record<string, number>) : {},
    },
  };
}
