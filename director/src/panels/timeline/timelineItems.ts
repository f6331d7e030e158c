import type { DirectorProject, Keyframe, TrackTarget } from '../../core/project/types';
import { sameTime } from '../../core/timeline/time';
import { trackKey } from '../../core/timeline/keyframes';

export type ItemKind = 'object' | 'character' | 'crowd' | 'camera';

export interface TimelineProperty {
  label: string;
  target: TrackTarget;
  /** The property's keyframes in time order (its track's, empty without one). */
  keyframes: readonly Keyframe[];
}

export interface TimelineItem {
  key: string;
  kind: ItemKind;
  id: string;
  name: string;
  properties: TimelineProperty[];
  /** Keyframe times of all its properties, each once, in order. */
  times: number[];
}

const TRANSFORM_LABELS = [
  ['position', '位置'],
  ['rotation', '旋转'],
  ['scale', '缩放'],
] as const;
const CAMERA_LABELS = [
  ['position', '位置'],
  ['rotation', '机位旋转'],
  ['fov', 'FOV'],
] as const;

function uniqueTimes(properties: TimelineProperty[]): number[] {
  const times = properties.flatMap((property) => property.keyframes.map((keyframe) => keyframe.time)).sort((a, b) => a - b);
  return times.filter((time, i) => i === 0 || !sameTime(time, times[i - 1]));
}

/**
 * What the timeline lists: staged objects on their own, then crowds, then camera positions,
 * each with the properties it can animate and their keyframes.
 */
export function timelineItems(project: DirectorProject): TimelineItem[] {
  const tracks = new Map<string, readonly Keyframe[]>();
  for (const track of project.timeline.tracks) if (!tracks.has(trackKey(track))) tracks.set(trackKey(track), track.keyframes);
  const item = (kind: ItemKind, targetType: TrackTarget['targetType'], id: string, name: string, labels: ReadonlyArray<readonly [TrackTarget['property'], string]>): TimelineItem => {
    const properties = labels.map(([property, label]) => {
      const target: TrackTarget = { targetType, targetId: id, property };
      return { label, target, keyframes: tracks.get(trackKey(target)) ?? [] };
    });
    return { key: `${targetType}:${id}`, kind, id, name, properties, times: uniqueTimes(properties) };
  };

  const items: TimelineItem[] = [];
  const crowds = new Map<string, string>();
  for (const object of project.objects) {
    if (object.crowdId) {
      if (!crowds.has(object.crowdId)) crowds.set(object.crowdId, object.crowdLabel || '群众');
      continue;
    }
    if (object.kind === 'camera' || object.kind === 'panorama') continue;
    const character = object.kind === 'character';
    const labels = character ? [...TRANSFORM_LABELS, ['pose', '姿势'] as const] : TRANSFORM_LABELS;
    items.push(item(character ? 'character' : 'object', 'object', object.id, object.name, labels));
  }
  for (const [crowdId, label] of crowds) items.push(item('crowd', 'crowd', crowdId, label, [...TRANSFORM_LABELS, ['pose', '姿势']]));
  for (const camera of project.cameras) items.push(item('camera', 'camera', camera.id, camera.name, CAMERA_LABELS));
  return items;
}

export const hasKeyframeAt = (property: TimelineProperty, time: number) => property.keyframes.some((keyframe) => sameTime(keyframe.time, time));
