// From the control cage to the render mesh: one round of subdivision with every vertex moved onto
// the smooth surface, then triangles, smooth normals, texture coordinates (accent, seam) and the
// four strongest skin weights per vertex. A second round would smooth the silhouette a little more
// at four times the triangles, which software rendering pays for on every figure in every frame.
import { limitSurface, subdivide } from './subdivide.mjs';

const ATTRIBUTES = 5; // x, y, z, seam, accent; joint weights follow
export const MAX_INFLUENCES = 4;

function cageRows(cage, jointCount) {
  return cage.vertices.map((vertex) => {
    const row = new Float64Array(ATTRIBUTES + jointCount);
    row.set([vertex.position.x, vertex.position.y, vertex.position.z, vertex.seam, vertex.accent]);
    const total = Object.values(vertex.weights).reduce((sum, amount) => sum + amount, 0);
    for (const [joint, amount] of Object.entries(vertex.weights)) row[ATTRIBUTES + Number(joint)] = amount / total;
    return row;
  });
}

/** The strongest influences of one vertex, renormalised to sum to 1. */
export function strongestInfluences(weights, count = MAX_INFLUENCES) {
  const ranked = [...weights.entries()]
    .filter(([, amount]) => amount > 1e-6)
    .sort((a, b) => b[1] - a[1] || a[0] - b[0])
    .slice(0, count);
  const total = ranked.reduce((sum, [, amount]) => sum + amount, 0);
  const joints = new Array(count).fill(0);
  const amounts = new Array(count).fill(0);
  ranked.forEach(([joint, amount], i) => {
    joints[i] = joint;
    amounts[i] = amount / total;
  });
  return { joints, amounts };
}

/** Splits each quad along its shorter diagonal, which keeps thin limbs from looking faceted. */
function triangulate(faces, position) {
  const indices = [];
  const distance = (a, b) =>
    (position[a * 3] - position[b * 3]) ** 2 +
    (position[a * 3 + 1] - position[b * 3 + 1]) ** 2 +
    (position[a * 3 + 2] - position[b * 3 + 2]) ** 2;
  for (const [a, b, c, d] of faces) {
    if (distance(a, c) <= distance(b, d)) indices.push(a, b, c, a, c, d);
    else indices.push(a, b, d, b, c, d);
  }
  return indices;
}

function smoothNormals(position, indices) {
  const normal = new Float32Array(position.length);
  for (let t = 0; t < indices.length; t += 3) {
    const [a, b, c] = [indices[t] * 3, indices[t + 1] * 3, indices[t + 2] * 3];
    const e1 = [position[b] - position[a], position[b + 1] - position[a + 1], position[b + 2] - position[a + 2]];
    const e2 = [position[c] - position[a], position[c + 1] - position[a + 1], position[c + 2] - position[a + 2]];
    const n = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]];
    for (const v of [a, b, c]) {
      normal[v] += n[0];
      normal[v + 1] += n[1];
      normal[v + 2] += n[2];
    }
  }
  for (let v = 0; v < normal.length; v += 3) {
    const length = Math.hypot(normal[v], normal[v + 1], normal[v + 2]) || 1;
    normal[v] /= length;
    normal[v + 1] /= length;
    normal[v + 2] /= length;
  }
  return normal;
}

export function buildSurface(cage, jointCount, levels = 1) {
  let mesh = { rows: cageRows(cage, jointCount), faces: cage.faces };
  for (let level = 0; level < levels; level += 1) mesh = subdivide(mesh);
  mesh = limitSurface(mesh);

  const count = mesh.rows.length;
  const position = new Float32Array(count * 3);
  const uv = new Float32Array(count * 2);
  const joints = new Uint16Array(count * MAX_INFLUENCES);
  const weights = new Float32Array(count * MAX_INFLUENCES);
  mesh.rows.forEach((row, v) => {
    position.set(row.subarray(0, 3), v * 3);
    uv.set([row[4], row[3]], v * 2);
    const amounts = new Map();
    for (let j = 0; j < jointCount; j += 1) amounts.set(j, row[ATTRIBUTES + j]);
    const strongest = strongestInfluences(amounts);
    joints.set(strongest.joints, v * MAX_INFLUENCES);
    weights.set(strongest.amounts, v * MAX_INFLUENCES);
  });
  const indices = triangulate(mesh.faces, position);
  return {
    position,
    normal: smoothNormals(position, indices),
    uv,
    joints,
    weights,
    indices: count < 65536 ? new Uint16Array(indices) : new Uint32Array(indices),
    quads: mesh.faces.length,
  };
}
