import { round6, roundVec6, type Vec3 } from '../math/vec3';
import type { Transform } from '../project/types';

const round4 = (value: number) => Math.round(value * 1e4) / 1e4 || 0;

export interface CrowdGridSize {
  rows: number;
  columns: number;
  spacing: number;
}

/**
 * Member positions of a new crowd, row by row, centred on the origin and pushed back by
 * `zmax` + 2 spacings so that the crowd stands behind the cast already there.
 */
export function crowdGrid({ rows, columns, spacing }: CrowdGridSize, zmax: number): Vec3[] {
  const r = Math.max(1, Math.round(rows));
  const c = Math.max(1, Math.round(columns));
  const s = Math.max(0.1, spacing);
  const back = zmax + 2 * s;
  const cells: Vec3[] = [];
  for (let row = 0; row < r; row += 1) {
    for (let column = 0; column < c; column += 1) {
      const x = round4(column * s - ((c - 1) * s) / 2);
      const z = round4(row * s - ((r - 1) * s) / 2);
      cells.push([x, 0, round6(z + back)]);
    }
  }
  return cells;
}

/** The crowd's own transform: the members' mean position with the first member's rotation and scale. */
export function crowdPivot(members: ReadonlyArray<{ transform: Transform }>): Transform {
  const sum: Vec3 = [0, 0, 0];
  for (const { transform } of members) for (let i = 0; i < 3; i += 1) sum[i] += transform.position[i];
  const n = Math.max(members.length, 1);
  const first = members[0]?.transform;
  return {
    position: roundVec6([sum[0] / n, sum[1] / n, sum[2] / n]),
    rotation: first ? [...first.rotation] : [0, 0, 0],
    scale: first ? [...first.scale] : [1, 1, 1],
  };
}

/** Rotates about the scene's X axis, then its Y axis, then its Z axis. */
export function rotateAboutSceneAxes([x, y, z]: Vec3, [ax, ay, az]: Vec3): Vec3 {
  const y1 = y * Math.cos(ax) - z * Math.sin(ax);
  const z1 = y * Math.sin(ax) + z * Math.cos(ax);
  const x2 = x * Math.cos(ay) + z1 * Math.sin(ay);
  const z2 = -x * Math.sin(ay) + z1 * Math.cos(ay);
  const x3 = x2 * Math.cos(az) - y1 * Math.sin(az);
  const y3 = x2 * Math.sin(az) + y1 * Math.cos(az);
  return [x3, y3, z2];
}

/**
 * Moves, turns and scales members as one body: `next` replaces the crowd pivot's parts it
 * gives, and every member keeps its place relative to the pivot, scaled and turned along.
 * A zero axis of the pivot's scale cannot give a ratio and leaves that axis as it is.
 */
export function transformCrowd(members: readonly Transform[], pivot: Transform, next: Partial<Transform>): Transform[] {
  const P = pivot.position;
  const P2 = next.position ?? P;
  const d = [0, 1, 2].map((i) => (next.rotation ?? pivot.rotation)[i] - pivot.rotation[i]) as Vec3;
  const k = [0, 1, 2].map((i) => (pivot.scale[i] === 0 ? 1 : (next.scale ?? pivot.scale)[i] / pivot.scale[i])) as Vec3;
  return members.map(({ position, rotation, scale }) => {
    const offset = rotateAboutSceneAxes([0, 1, 2].map((i) => (position[i] - P[i]) * k[i]) as Vec3, d);
    return {
      position: roundVec6([P2[0] + offset[0], P2[1] + offset[1], P2[2] + offset[2]]),
      rotation: roundVec6([rotation[0] + d[0], rotation[1] + d[1], rotation[2] + d[2]]),
      scale: roundVec6([scale[0] * k[0], scale[1] * k[1], scale[2] * k[2]]),
    };
  });
}
