// The control cage: a coarse closed quad mesh whose vertices carry, besides their position,
// skin weights (sparse, by joint index), a seam coordinate (0.5 on a seam ring, 0 or 1 between
// seams) and an accent amount. Subdivision smooths every one of these the same way.
import { Vector3 } from 'three';

export class Cage {
  constructor() {
    this.vertices = [];
    this.faces = [];
    this.mirrored = new Map();
  }

  /**
   * Adds a vertex. `weights` maps joint indices to amounts (normalised later); `mirror` is the
   * index of its counterpart on the other side when that vertex is built by hand (central
   * vertices are their own counterpart).
   */
  vertex(position, weights, { seam = 0, accent = 0 } = {}) {
    this.vertices.push({ position: position.clone(), weights: { ...weights }, seam, accent });
    return this.vertices.length - 1;
  }

  /** Declares that `a` and `b` are each other's mirror image (or `a` its own, on the centre plane). */
  pairMirror(a, b = a) {
    this.mirrored.set(a, b);
    this.mirrored.set(b, a);
  }

  quad(a, b, c, d) {
    this.faces.push([a, b, c, d]);
  }

  /** Joins two rings of equal length with quads; `to` lies further along the part's direction. */
  bridge(from, to) {
    if (from.length !== to.length) throw new Error('rings of different lengths');
    const n = from.length;
    for (let k = 0; k < n; k += 1) {
      const next = (k + 1) % n;
      this.quad(from[k], from[next], to[next], to[k]);
    }
  }

  /** Joins a sequence of rings, first to last. */
  loft(rings) {
    for (let i = 0; i + 1 < rings.length; i += 1) this.bridge(rings[i], rings[i + 1]);
  }

  /**
   * Copies the given faces onto the other side of the body. Vertices with a declared
   * counterpart are reused; all others are mirrored once, with their joints swapped by
   * `mirrorJoint`. Winding is reversed so the copies still face outward.
   */
  mirrorFaces(faces, mirrorJoint) {
    const copyOf = (index) => {
      if (!this.mirrored.has(index)) {
        const source = this.vertices[index];
        const weights = {};
        for (const [joint, amount] of Object.entries(source.weights)) {
          const other = mirrorJoint(Number(joint));
          weights[other] = (weights[other] ?? 0) + amount;
        }
        const p = source.position;
        const copy = this.vertex(new Vector3(-p.x, p.y, p.z), weights, source);
        this.pairMirror(index, copy);
      }
      return this.mirrored.get(index);
    };
    for (const face of faces) this.faces.push(face.map(copyOf).reverse());
  }
}

/**
 * Closes the far end of a ring (as built for `bridge`) with a grid of `columns` × `rows` quads;
 * the ring's length must be (columns + rows) · 2.
 */
export function capGrid(cage, ring, columns, rows, interiorVertex) {
  if ((columns + rows) * 2 !== ring.length) throw new Error('ring does not match the grid');
  const grid = [];
  for (let v = 0; v <= rows; v += 1) grid.push(new Array(columns + 1).fill(-1));
  // Walk the border: along v = 0, up u = columns, back along v = rows, down u = 0.
  const border = [];
  for (let u = 0; u < columns; u += 1) border.push([u, 0]);
  for (let v = 0; v < rows; v += 1) border.push([columns, v]);
  for (let u = columns; u > 0; u -= 1) border.push([u, rows]);
  for (let v = rows; v > 0; v -= 1) border.push([0, v]);
  border.forEach(([u, v], i) => {
    grid[v][u] = ring[i];
  });
  for (let v = 1; v < rows; v += 1) {
    for (let u = 1; u < columns; u += 1) grid[v][u] = interiorVertex(u, v);
  }
  for (let v = 0; v < rows; v += 1) {
    for (let u = 0; u < columns; u += 1) {
      cage.quad(grid[v][u], grid[v][u + 1], grid[v + 1][u + 1], grid[v + 1][u]);
    }
  }
}
