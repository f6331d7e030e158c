import type { DirectorObject, DirectorProject, TimelineTrack } from '../project/types';
import { findTrack, sampleKeyframes } from '../timeline/tracks';
import type { PoseControls } from './controls';

/** Keyframed poses may come from anywhere: keep the numeric controls of an object, drop the rest. */
function asControls(value: unknown): PoseControls {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return {};
  const controls: Record<string, number> = {};
  for (const [key, amount] of Object.entries(value)) {
    if (typeof amount === 'number' && Number.isFinite(amount)) controls[key] = amount;
  }
  return controls;
}

/** Blends two poses control by control; a control only one of them has counts as 0 in the other. */
export function interpolatePose(from: unknown, to: unknown, progress: number): PoseControls {
  const a = asControls(from);
  const b = asControls(to);
  const blended: Record<string, number> = {};
  for (const key of new Set([...Object.keys(a), ...Object.keys(b)])) {
    const start = a[key] ?? 0;
    blended[key] = start + ((b[key] ?? 0) - start) * progress;
  }
  return blended;
}

const poseTrack = (tracks: readonly TimelineTrack[], targetType: 'object' | 'crowd', targetId: string) =>
  findTrack(tracks, { targetType, targetId, property: 'pose' });

/**
 * The controls a character shows at time t: its own pose track if it has one, else its stored
 * controls; a pose track of its crowd overrides both.
 */
export function evaluatedControls(project: DirectorProject, object: DirectorObject, time: number): PoseControls {
  const tracks = project.timeline.tracks;
  if (object.crowdId) {
    const crowd = poseTrack(tracks, 'crowd', object.crowdId);
    const value = crowd && sampleKeyframes(crowd.keyframes, time, interpolatePose);
    if (value !== undefined) return asControls(value);
  }
  const own = poseTrack(tracks, 'object', object.id);
  const value = own && sampleKeyframes(own.keyframes, time, interpolatePose);
  return value !== undefined ? asControls(value) : (object.characterRig?.controls ?? {});
}
