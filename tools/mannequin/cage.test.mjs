import { describe, expect, it } from 'vitest';
import { Vector3 } from 'three';
import { buildSkeleton } from './skeleton.mjs';
import { buildBodyCage } from './body.mjs';
import { limitSurface, subdivide } from './subdivide.mjs';
import { strongestInfluences } from './surface.mjs';

describe('the body cage', () => {
  const skeleton = buildSkeleton();
  const cage = buildBodyCage(skeleton);

  it('is closed, with every face wound outward', () => {
    const directed = new Set();
    const repeated = [];
    for (const face of cage.faces) {
      face.forEach((a, i) => {
        const key = `${a}>${face[(i + 1) % face.length]}`;
        if (directed.has(key)) repeated.push(key);
        directed.add(key);
      });
    }
    expect(repeated).toEqual([]);
    const unmatched = [...directed].filter((key) => !directed.has(key.split('>').reverse().join('>')));
    expect(unmatched).toEqual([]);
    let volume = 0;
    const p = (i) => cage.vertices[i].position;
    for (const face of cage.faces) {
      for (let i = 1; i + 1 < face.length; i += 1) volume += p(face[0]).dot(p(face[i]).clone().cross(p(face[i + 1]))) / 6;
    }
    expect(volume).toBeGreaterThan(0.04);
  });

  it('is its own mirror image, weights and all', () => {
    const name = (index) => skeleton.joints[index].base;
    const mirrorName = (n) => (n.includes(' L ') ? n.replace(' L ', ' R ') : n.replace(' R ', ' L '));
    const key = (v, flip) => {
      const x = flip ? -v.position.x : v.position.x;
      const weights = Object.entries(v.weights)
        .map(([joint, amount]) => `${flip ? mirrorName(name(joint)) : name(joint)}=${amount.toFixed(4)}`)
        .sort()
        .join(',');
      return `${x.toFixed(5)},${v.position.y.toFixed(5)},${v.position.z.toFixed(5)},${weights}`;
    };
    const all = new Set(cage.vertices.map((v) => key(v, false)));
    const missing = cage.vertices.filter((v) => !all.has(key(v, true)));
    expect(missing).toEqual([]);
  });
});

describe('subdivision', () => {
  // A unit cube with one attribute that is 1 everywhere, like a skin weight.
  const corners = [];
  for (const x of [0, 1]) for (const y of [0, 1]) for (const z of [0, 1]) corners.push(Float64Array.of(x, y, z, 1));
  const at = (x, y, z) => x * 4 + y * 2 + z;
  const faces = [
    [at(0, 0, 0), at(0, 0, 1), at(0, 1, 1), at(0, 1, 0)],
    [at(1, 0, 0), at(1, 1, 0), at(1, 1, 1), at(1, 0, 1)],
    [at(0, 0, 0), at(1, 0, 0), at(1, 0, 1), at(0, 0, 1)],
    [at(0, 1, 0), at(0, 1, 1), at(1, 1, 1), at(1, 1, 0)],
    [at(0, 0, 0), at(0, 1, 0), at(1, 1, 0), at(1, 0, 0)],
    [at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1)],
  ];

  it('turns each quad into four and keeps blended attributes summing to one', () => {
    const once = subdivide({ rows: corners, faces });
    expect(once.faces).toHaveLength(24);
    expect(once.rows).toHaveLength(8 + 6 + 12);
    for (const row of once.rows) expect(row[3]).toBeCloseTo(1, 12);
  });

  it('pulls corners inward and leaves the centre where it was', () => {
    const { rows } = subdivide(subdivide({ rows: corners, faces }));
    const centre = rows.reduce((sum, row) => sum.add(new Vector3(row[0], row[1], row[2])), new Vector3()).divideScalar(rows.length);
    expect(centre.distanceTo(new Vector3(0.5, 0.5, 0.5))).toBeLessThan(1e-9);
    const farthest = Math.max(...rows.map((row) => new Vector3(row[0], row[1], row[2]).distanceTo(centre)));
    expect(farthest).toBeLessThan(Math.sqrt(3) / 2);
  });

  it('puts each vertex of a coarse level where endless subdivision takes it', () => {
    const once = subdivide({ rows: corners, faces });
    const limit = limitSurface(once);
    let finer = once;
    for (let level = 0; level < 5; level += 1) finer = subdivide(finer);
    // Subdivision keeps a vertex's index from level to level, so the same vertex can be compared.
    limit.rows.forEach((row, v) => {
      for (let k = 0; k < 4; k += 1) expect(row[k]).toBeCloseTo(finer.rows[v][k], 3);
    });
    expect(limit.faces).toBe(once.faces);
    expect(() => limitSurface({ rows: corners, faces: [[0, 1, 2]] })).toThrow(/quads only/);
  });

  it('refuses a mesh with an open edge', () => {
    expect(() => subdivide({ rows: corners, faces: faces.slice(1) })).toThrow(/not shared by exactly two faces/);
  });
});

describe('strongest influences', () => {
  it.each([
    ['keeps up to four, strongest first, renormalised', [[3, 0.1], [5, 0.4], [7, 0.2], [9, 0.2], [11, 0.1]], [5, 7, 9, 3], [0.4 / 0.9, 0.2 / 0.9, 0.2 / 0.9, 0.1 / 0.9]],
    ['pads unused slots with joint 0 and weight 0', [[4, 0.5], [2, 0.5]], [2, 4, 0, 0], [0.5, 0.5, 0, 0]],
    ['drops traces', [[1, 1], [6, 1e-9]], [1, 0, 0, 0], [1, 0, 0, 0]],
  ])('%s', (_, entries, joints, amounts) => {
    const result = strongestInfluences(new Map(entries));
    expect(result.joints).toEqual(joints);
    result.amounts.forEach((amount, i) => expect(amount).toBeCloseTo(amounts[i], 9));
  });
});
