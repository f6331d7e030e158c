// Measuring how high and low a posed skinned figure reaches, fast enough to do on every pose
// change of a large crowd. Instead of skinning every vertex, a figure is measured by the few
// vertices that stand out on each bone (its extremes in 14 directions, per third of its
// length); those are skinned exactly, with all their weights.

/** Sample vertices of one mesh, flattened: 4 influences and a bind-space position each. */
export interface ExtentSamples {
  count: number;
  joints: Uint16Array;
  weights: Float32Array;
  /** x, y, z per sample, already multiplied by the mesh's bind matrix. */
  positions: Float32Array;
}

const DIRECTIONS: ReadonlyArray<readonly [number, number, number]> = (() => {
  const list: [number, number, number][] = [
    [1, 0, 0], [-1, 0, 0], [0, 1, 0], [0, -1, 0], [0, 0, 1], [0, 0, -1],
  ];
  const d = 1 / Math.sqrt(3);
  for (const x of [-d, d]) for (const y of [-d, d]) for (const z of [-d, d]) list.push([x, y, z]);
  return list;
})();
const SLABS = 3;

/** Column-major 4×4 times point, one row. */
const row = (m: ArrayLike<number>, r: number, x: number, y: number, z: number) =>
  m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];

/**
 * Picks the sample vertices of a skinned mesh. `boneInverses` and `bindMatrix` are column-major
 * 4×4 matrices (three.js `elements`).
 */
export function buildExtentSamples(
  position: ArrayLike<number>,
  skinIndex: ArrayLike<number>,
  skinWeight: ArrayLike<number>,
  boneInverses: ReadonlyArray<ArrayLike<number>>,
  bindMatrix: ArrayLike<number>,
): ExtentSamples {
  const vertexCount = position.length / 3;
  const bound = new Float32Array(vertexCount * 3);
  const dominant = new Int32Array(vertexCount);
  const local = new Float32Array(vertexCount * 3);
  const alongRange = boneInverses.map(() => [Infinity, -Infinity]);
  for (let v = 0; v < vertexCount; v += 1) {
    const [x, y, z] = [position[v * 3], position[v * 3 + 1], position[v * 3 + 2]];
    const bx = row(bindMatrix, 0, x, y, z);
    const by = row(bindMatrix, 1, x, y, z);
    const bz = row(bindMatrix, 2, x, y, z);
    bound.set([bx, by, bz], v * 3);
    let best = 0;
    for (let k = 1; k < 4; k += 1) if (skinWeight[v * 4 + k] > skinWeight[v * 4 + best]) best = k;
    const bone = skinIndex[v * 4 + best];
    dominant[v] = bone;
    const inverse = boneInverses[bone];
    const lx = row(inverse, 0, bx, by, bz);
    local.set([lx, row(inverse, 1, bx, by, bz), row(inverse, 2, bx, by, bz)], v * 3);
    alongRange[bone][0] = Math.min(alongRange[bone][0], lx);
    alongRange[bone][1] = Math.max(alongRange[bone][1], lx);
  }

  // best[bone][slab][direction] = [score, vertex]
  const best = new Map<number, Float64Array>();
  for (let v = 0; v < vertexCount; v += 1) {
    const bone = dominant[v];
    const [lo, hi] = alongRange[bone];
    const lx = local[v * 3];
    const slab = hi > lo ? Math.min(SLABS - 1, Math.floor(((lx - lo) / (hi - lo)) * SLABS)) : 0;
    let table = best.get(bone);
    if (!table) {
      table = new Float64Array(SLABS * DIRECTIONS.length * 2).fill(-Infinity);
      best.set(bone, table);
    }
    DIRECTIONS.forEach((d, i) => {
      const score = d[0] * lx + d[1] * local[v * 3 + 1] + d[2] * local[v * 3 + 2];
      const at = (slab * DIRECTIONS.length + i) * 2;
      if (score > table[at]) {
        table[at] = score;
        table[at + 1] = v;
      }
    });
  }

  const chosen = new Set<number>();
  for (const table of best.values()) {
    for (let at = 0; at < table.length; at += 2) if (Number.isFinite(table[at])) chosen.add(table[at + 1]);
  }
  const picked = [...chosen].sort((a, b) => a - b);
  const samples: ExtentSamples = {
    count: picked.length,
    joints: new Uint16Array(picked.length * 4),
    weights: new Float32Array(picked.length * 4),
    positions: new Float32Array(picked.length * 3),
  };
  picked.forEach((v, s) => {
    for (let k = 0; k < 4; k += 1) {
      samples.joints[s * 4 + k] = skinIndex[v * 4 + k];
      samples.weights[s * 4 + k] = skinWeight[v * 4 + k];
    }
    samples.positions.set(bound.subarray(v * 3, v * 3 + 3), s * 3);
  });
  return samples;
}

export interface VerticalExtent {
  bottom: number;
  top: number;
}

/**
 * Lowest and highest point of the sampled figure. `skinMatrices` holds, per bone, the column-major
 * product of the bone's matrix (in the frame to measure in) and its inverse bind matrix.
 * An empty figure gives an empty extent (bottom +∞, top −∞).
 */
export function verticalExtent(samples: ExtentSamples, skinMatrices: Float32Array | Float64Array): VerticalExtent {
  let bottom = Infinity;
  let top = -Infinity;
  const { joints, weights, positions } = samples;
  for (let s = 0; s < samples.count; s += 1) {
    const x = positions[s * 3];
    const y = positions[s * 3 + 1];
    const z = positions[s * 3 + 2];
    let height = 0;
    for (let k = 0; k < 4; k += 1) {
      const weight = weights[s * 4 + k];
      if (weight === 0) continue;
      const m = joints[s * 4 + k] * 16;
      height += weight * (skinMatrices[m + 1] * x + skinMatrices[m + 5] * y + skinMatrices[m + 9] * z + skinMatrices[m + 13]);
    }
    if (height < bottom) bottom = height;
    if (height > top) top = height;
  }
  return { bottom, top };
}

export const GROUND_SNAP_TOLERANCE = 0.00001;
const GROUND_SNAP_ROUNDS = 5;

/**
 * Raises or lowers a figure until its lowest point rests on the floor. `measure` gives the
 * figure's extent in its parent's frame with the figure at height `y`.
 */
export function groundSnapHeight(measure: (y: number) => VerticalExtent): number {
  let y = 0;
  for (let round = 0; round < GROUND_SNAP_ROUNDS; round += 1) {
    const { bottom, top } = measure(y);
    const correction = bottom > top || !Number.isFinite(bottom) ? 0 : -bottom;
    if (Math.abs(correction) < GROUND_SNAP_TOLERANCE) break;
    y += correction;
  }
  return y;
}

export const LABEL_CLEARANCE = 0.18;

/** The name label's height over a measured figure; null when the measure is unusable. */
export function measuredLabelHeight(figureTop: number, figureScale: number): number | null {
  const height = Math.round((figureTop * figureScale + LABEL_CLEARANCE) * 10000) / 10000;
  return Number.isFinite(height) ? height : null;
}
