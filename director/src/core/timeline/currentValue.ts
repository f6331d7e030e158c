import { crowdPivot } from '../objects/crowdMath';
import type { DirectorProject, TrackTarget } from '../project/types';
import { evaluateProjectAt } from './evaluate';

/**
 * What a target shows at `time`, as a keyframe would store it; undefined when the target is
 * gone (or a crowd has no members left).
 */
export function currentValue(project: DirectorProject, time: number, target: TrackTarget): unknown {
  const scene = evaluateProjectAt(project, time);
  const { targetId, property } = target;
  if (target.targetType === 'camera') {
    const camera = scene.cameraById.get(targetId);
    if (!camera) return undefined;
    if (property === 'fov') return camera.fov;
    return property === 'position' || property === 'rotation' ? [...camera.transform[property]] : undefined;
  }
  const things =
    target.targetType === 'object'
      ? [scene.objectById.get(targetId)].filter((object) => object !== undefined)
      : scene.project.objects.filter((object) => object.crowdId === targetId);
  if (things.length === 0) return undefined;
  if (property === 'pose') return { ...(things[0].characterRig?.controls ?? {}) };
  if (property === 'fov') return undefined;
  const transform = target.targetType === 'object' ? things[0].transform : crowdPivot(things);
  return [...transform[property]];
}
