import type { DirectorObject, DirectorProject, TimelineTrack } from '../project/types';
import { sampleKeyframes } from '../timeline/tracks';
import type { PoseControls } from './controls';

const isRecord = (value: unknown): value is Record<string, unknown> => !!value && typeof value === 'object' && !Array.isArray(value);
const control = (value: unknown): number | undefined => (typeof value === 'number' && Number.isFinite(value) ? value : undefined);

/** Keyframed poses may come from anywhere: keep the numeric controls of an object, drop the rest. */
function asControls(value: unknown): PoseControls {
  const controls: Record<string, number> = {};
  if (!isRecord(value)) return controls;
  for (const key of Object.keys(value)) {
    const amount = control(value[key]);
    if (amount !== undefined) controls[key] = amount;
  }
  return controls;
}

/**
 * Blends two poses control by control; a control only one of them has counts as 0 in the other.
 * Playback blends every animated character's pose on every frame, so this builds nothing but
 * the result.
 */
export function interpolatePose(from: unknown, to: unknown, progress: number): PoseControls {
  const a = isRecord(from) ? from : {};
  const b = isRecord(to) ? to : {};
  const blended: Record<string, number> = {};
  for (const key of Object.keys(a)) {
    const start = control(a[key]);
    const end = control(b[key]);
    if (start === undefined && end === undefined) continue;
    blended[key] = (start ?? 0) + ((end ?? 0) - (start ?? 0)) * progress;
  }
  for (const key of Object.keys(b)) {
    if (key in blended) continue;
    const end = control(b[key]);
    if (end !== undefined && control(a[key]) === undefined) blended[key] = end * progress;
  }
  return blended;
}

const targetKey = (targetType: 'object' | 'crowd', targetId: string) => `${targetType}:${targetId}`;

/**
 * Evaluates the controls of many characters at one time. Each pose track is sampled once, so the
 * members of an animated crowd are handed one shared control map.
 */
export function controlsAtTime(project: DirectorProject, time: number): (object: DirectorObject) => PoseControls {
  const poseTracks = new Map<string, TimelineTrack>();
  for (const track of project.timeline.tracks) {
    if (track.property !== 'pose' || (track.targetType !== 'object' && track.targetType !== 'crowd')) continue;
    const key = targetKey(track.targetType, track.targetId);
    // When saved data holds several tracks for one target, the first one counts.
    if (!poseTracks.has(key)) poseTracks.set(key, track);
  }
  // Editing a still scene (a crowd dragged about) asks for every character's controls on every
  // change: without pose tracks they are the stored ones, with no keys to build per character.
  if (poseTracks.size === 0) return (object) => object.characterRig?.controls ?? {};
  const sampled = new Map<string, PoseControls | null>();
  const sample = (key: string): PoseControls | null => {
    let value = sampled.get(key);
    if (value === undefined) {
      const track = poseTracks.get(key);
      const raw = track && sampleKeyframes(track.keyframes, time, interpolatePose);
      value = raw === undefined ? null : asControls(raw);
      sampled.set(key, value);
    }
    return value;
  };
  return (object) =>
    (object.crowdId ? sample(targetKey('crowd', object.crowdId)) : null) ??
    sample(targetKey('object', object.id)) ??
    object.characterRig?.controls ??
    {};
}

/**
 * The controls a character shows at time t: its own pose track if it has one, else its stored
 * controls; a pose track of its crowd overrides both.
 */
export function evaluatedControls(project: DirectorProject, object: DirectorObject, time: number): PoseControls {
  return controlsAtTime(project, time)(object);
}
