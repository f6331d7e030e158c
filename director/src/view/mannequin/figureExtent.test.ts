import { describe, expect, it } from 'vitest';
import { Matrix4 } from 'three';
import { buildExtentSamples, groundSnapHeight, measuredLabelHeight, verticalExtent } from './figureExtent';

describe('ground snap', () => {
  it.each([
    ['lifts a figure that reaches below the floor', { bottom: -0.43, top: 1.4 }, 0.43],
    ['lowers a floating figure', { bottom: 0.2, top: 1.9 }, -0.2],
    ['leaves a figure already on the floor', { bottom: 0.000001, top: 1.8 }, 0],
    ['leaves an empty figure where it is', { bottom: Infinity, top: -Infinity }, 0],
    ['ignores a figure that cannot be measured', { bottom: Number.NaN, top: 1 }, 0],
  ])('%s', (_, extent, height) => {
    expect(groundSnapHeight((y) => ({ bottom: extent.bottom + y, top: extent.top + y }))).toBeCloseTo(height, 9);
  });

  it('gives up after five corrections', () => {
    let rounds = 0;
    groundSnapHeight(() => {
      rounds += 1;
      return { bottom: -1, top: 1 };
    });
    expect(rounds).toBe(5);
  });
});

describe('label height', () => {
  it.each([
    [1.83, 1, 2.01],
    [1.8324, 0.72, 1.4993],
    [Number.POSITIVE_INFINITY, 1, null],
    [Number.NaN, 0.56, null],
  ])('a figure reaching %s at scale %s labels at %s', (top, scale, label) => {
    expect(measuredLabelHeight(top, scale)).toBe(label);
  });
});

describe('measuring a skinned figure by its samples', () => {
  // Two bones, one above the other, with a box of vertices around each and a blended ring at the joint.
  const positions: number[] = [];
  const joints: number[] = [];
  const weights: number[] = [];
  const vertex = (x: number, y: number, z: number, a: number, b: number, wa: number) => {
    positions.push(x, y, z);
    joints.push(a, b, 0, 0);
    weights.push(wa, 1 - wa, 0, 0);
  };
  for (const y of [0, 0.5]) for (const x of [-0.1, 0.1]) for (const z of [-0.1, 0.1]) vertex(x, y, z, 0, 1, 1);
  for (const y of [1.5, 2]) for (const x of [-0.1, 0.1]) for (const z of [-0.1, 0.1]) vertex(x, y, z, 1, 0, 1);
  for (const x of [-0.1, 0.1]) for (const z of [-0.1, 0.1]) vertex(x, 1, z, 0, 1, 0.5);
  const inverses = [new Matrix4(), new Matrix4().makeTranslation(0, -1, 0)];
  const samples = buildExtentSamples(positions, joints, weights, inverses.map((m) => m.elements), new Matrix4().elements);

  const skinMatrices = (upper: Matrix4) => {
    const out = new Float64Array(32);
    out.set(new Matrix4().elements, 0);
    out.set(new Matrix4().multiplyMatrices(upper, inverses[1]).elements, 16);
    return out;
  };

  it('measures the rest pose exactly', () => {
    const extent = verticalExtent(samples, skinMatrices(new Matrix4().makeTranslation(0, 1, 0)));
    expect(extent.bottom).toBeCloseTo(0, 6);
    expect(extent.top).toBeCloseTo(2, 6);
  });

  it('follows a bent joint, blended vertices included', () => {
    // The upper bone folds down by 180° about the joint: its far end now hangs at y = 0.
    const folded = new Matrix4().makeTranslation(0, 1, 0).multiply(new Matrix4().makeRotationZ(Math.PI));
    const extent = verticalExtent(samples, skinMatrices(folded));
    expect(extent.bottom).toBeCloseTo(0, 6);
    expect(extent.top).toBeCloseTo(1, 6);
  });

  it('reports an empty figure as empty', () => {
    const none = buildExtentSamples([], [], [], [], new Matrix4().elements);
    expect(verticalExtent(none, new Float64Array(0))).toEqual({ bottom: Infinity, top: -Infinity });
  });
});
