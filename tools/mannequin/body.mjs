// The mannequin's body as a control cage: rings of vertices around the torso, neck, head and
// limbs, joined by quads, with the arms and legs growing out of holes in the torso. Only the
// centre and the left side are built by hand; the right side is the mirror image. Skin weights
// are set per ring, blended half and half on the ring at each joint, and subdivision spreads
// every blend over the neighbouring rings.
import { Vector3 } from 'three';
import { Cage, capGrid } from './cage.mjs';

const DEG = Math.PI / 180;
const UP = new Vector3(0, 1, 0);
const FORWARD = new Vector3(0, 0, 1);

/** A point on an oval ring; `r` has front, back, side (at 90°) and far (at 270°) radii. */
function ovalPoint(center, front, side, phi, r, roundness = 2) {
  const c = Math.cos(phi);
  const s = Math.sin(phi);
  const e = 2 / roundness;
  const along = (c >= 0 ? r.front : r.back) * Math.sign(c) * Math.abs(c) ** e;
  const across = (s >= 0 ? r.side : r.far) * Math.sign(s) * Math.abs(s) ** e;
  return center.clone().add(front.clone().multiplyScalar(along)).add(side.clone().multiplyScalar(across));
}

function ringFrame(axis, front) {
  const a = axis.clone().normalize();
  const f = front.clone().sub(a.clone().multiplyScalar(front.dot(a))).normalize();
  return { axis: a, front: f, side: new Vector3().crossVectors(a, f) };
}

function ovalRing(center, frame, angles, r, roundness) {
  return angles.map((phi) => ovalPoint(center, frame.front, frame.side, phi, r, roundness));
}

const anglesFrom = (count, offsetDegrees) =>
  Array.from({ length: count }, (_, j) => (offsetDegrees + (360 / count) * j) * DEG);

/**
 * Orders the vertices of a hole around the axis of the ring that will be joined to it, starting
 * where that ring starts, so the quads between them neither twist nor face inward.
 */
function alignHole(cage, hole, nextRing, frame) {
  const center = hole
    .reduce((sum, v) => sum.add(cage.vertices[v].position), new Vector3())
    .multiplyScalar(1 / hole.length);
  const angle = (index) => {
    const d = cage.vertices[index].position.clone().sub(center);
    const a = Math.atan2(d.dot(frame.side), d.dot(frame.front));
    return a < 0 ? a + 2 * Math.PI : a;
  };
  const sorted = [...hole].sort((p, q) => angle(p) - angle(q));
  let best = sorted;
  let bestCost = Infinity;
  for (let shift = 0; shift < sorted.length; shift += 1) {
    const candidate = sorted.map((_, k) => sorted[(k + shift) % sorted.length]);
    const cost = candidate.reduce(
      (sum, v, k) => sum + cage.vertices[v].position.distanceTo(cage.vertices[nextRing[k]].position),
      0,
    );
    if (cost < bestCost) {
      bestCost = cost;
      best = candidate;
    }
  }
  return best;
}

export function buildBodyCage(skeleton) {
  const cage = new Cage();
  const { joints, byRole } = skeleton;
  const J = (role) => byRole.get(role);
  const position = (role) => joints[J(role)].position.clone();
  const axis = (role, column) => new Vector3().setFromMatrixColumn(joints[J(role)].basis, column);
  const w = (entries) => Object.fromEntries(entries.map(([role, amount]) => [J(role), amount]));

  const torso = buildTorso(cage, w);
  const leftStart = cage.faces.length;
  buildArm(cage, { w, position, axis }, torso.armHole);
  buildLeg(cage, { w, position, axis }, torso.legHole);
  const leftFaces = cage.faces.slice(leftStart);

  const mirrorJoint = (index) => {
    const name = joints[index].base;
    const other = name.includes(' L ') ? name.replace(' L ', ' R ') : name.replace(' R ', ' L ');
    return joints.findIndex((joint) => joint.base === other);
  };
  cage.mirrorFaces(leftFaces, mirrorJoint);
  return cage;
}

// ---------------------------------------------------------------------------------------------
// Torso, neck and head: rings of twelve around the vertical axis, at 15° + 30° k, so that
// k = 0…5 lie on the left and 11 − k mirrors k.

const TORSO_ANGLES = anglesFrom(12, 15);

// y, half width, front and back depth, centre offset in z, roundness.
const TORSO_RINGS = [
  { y: 0.875, width: 0.152, front: 0.088, back: 0.108, z: -0.014, round: 2.3 },
  { y: 0.955, width: 0.17, front: 0.098, back: 0.124, z: -0.014, round: 2.3 },
  { y: 1.035, width: 0.16, front: 0.1, back: 0.1, z: -0.006, round: 2.2 },
  { y: 1.115, width: 0.146, front: 0.098, back: 0.08, z: 0, round: 2.2 },
  { y: 1.2, width: 0.152, front: 0.108, back: 0.088, z: 0.002, round: 2.3 },
  { y: 1.285, width: 0.164, front: 0.122, back: 0.1, z: 0.002, round: 2.4 },
  { y: 1.36, width: 0.172, front: 0.12, back: 0.106, z: 0, round: 2.5 },
  { y: 1.425, width: 0.178, front: 0.106, back: 0.104, z: -0.004, round: 2.6 },
  { y: 1.478, width: 0.176, front: 0.076, back: 0.084, z: -0.01, round: 2.6 },
  { y: 1.515, width: 0.108, front: 0.06, back: 0.068, z: -0.016, round: 2.2 },
  { y: 1.545, width: 0.064, front: 0.058, back: 0.062, z: -0.018, round: 2 },
  // The neck, then the head: under the jaw, mouth, nose, brow, forehead.
  { y: 1.572, width: 0.058, front: 0.056, back: 0.06, z: -0.016, round: 2 },
  { y: 1.598, width: 0.06, front: 0.062, back: 0.062, z: -0.013, round: 2 },
  { y: 1.622, width: 0.071, front: 0.096, back: 0.068, z: -0.006, round: 2.1 },
  { y: 1.66, width: 0.079, front: 0.106, back: 0.089, z: -0.006, round: 2.1 },
  { y: 1.705, width: 0.084, front: 0.108, back: 0.101, z: -0.008, round: 2.1 },
  { y: 1.752, width: 0.086, front: 0.102, back: 0.104, z: -0.01, round: 2.1 },
  { y: 1.79, width: 0.075, front: 0.086, back: 0.093, z: -0.012, round: 2 },
];
const ARMPIT_RING = 6;
const WAIST_RING = 3;
const NECK_BASE_RING = 10;

/** Skin weights of a torso vertex by ring and column (m: 0 front … 5 back, on either side). */
function torsoWeights(w, ring, m, side) {
  const clavicle = `${side}Clavicle`;
  const upper = `${side}UpperArm`;
  const thigh = `${side}Thigh`;
  const holeColumn = m >= 1 && m <= 4;
  switch (ring) {
    case 0:
      return m >= 2 && m <= 3 ? w([['pelvis', 0.7], [thigh, 0.3]]) : w([['pelvis', 1]]);
    case 1:
      return w([['pelvis', 1]]);
    case 2:
      return w([['pelvis', 0.6], ['spine', 0.4]]);
    case 3:
      return w([['spine', 1]]);
    case 4:
      return w([['spine', 0.5], ['chest', 0.5]]);
    case 5:
      return w([['chest', 1]]);
    case 6:
      return holeColumn ? w([['chest', 0.62], [upper, 0.38]]) : w([['chest', 1]]);
    case 7:
      return holeColumn ? w([['chest', 0.35], [clavicle, 0.3], [upper, 0.35]]) : w([['chest', 0.85], [clavicle, 0.15]]);
    case 8:
      if (m === 2 || m === 3) return w([[clavicle, 0.55], [upper, 0.4], ['chest', 0.05]]);
      if (holeColumn) return w([[clavicle, 0.5], [upper, 0.2], ['chest', 0.3]]);
      return w([['chest', 0.6], [clavicle, 0.4]]);
    case 9:
      return m >= 2 && m <= 3 ? w([['chest', 0.45], [clavicle, 0.4], ['neck', 0.15]]) : w([['chest', 0.55], ['neck', 0.45]]);
    case 10:
      return w([['neck', 0.6], ['chest', 0.4]]);
    case 11:
      return w([['neck', 1]]);
    case 12:
      return w([['neck', 0.6], ['head', 0.4]]);
    case 13:
      return w([['head', 0.75], ['neck', 0.25]]);
    default:
      return w([['head', 1]]);
  }
}

/** Seams alternate the coordinate's side: pelvis 0 | waist | chest 1 | neck base | neck and head 0. */
function torsoSeam(ring) {
  if (ring === WAIST_RING || ring === NECK_BASE_RING) return 0.5;
  if (ring < WAIST_RING) return 0;
  return ring < NECK_BASE_RING ? 1 : 0;
}

/** Shapes the face: a soft nose and brow on the front columns, cheeks a little flatter. */
function faceOffset(ring, k) {
  const front = k === 0 || k === 11;
  const cheek = k === 1 || k === 10;
  if (ring === 15 && front) return new Vector3(0, -0.004, 0.014);
  if (ring === 16 && front) return new Vector3(0, 0, 0.006);
  if (ring === 14 && front) return new Vector3(0, 0, -0.004);
  if ((ring === 14 || ring === 15) && cheek) return new Vector3(0, 0, -0.006);
  return new Vector3();
}

function isArmHoleQuad(ring, k) {
  // Quads between rings ARMPIT_RING … ARMPIT_RING + 2 whose columns lie within k = 1…4 (or the mirror).
  if (ring !== ARMPIT_RING && ring !== ARMPIT_RING + 1) return false;
  return (k >= 1 && k <= 3) || (k >= 7 && k <= 9);
}

function buildTorso(cage, w) {
  const rings = TORSO_RINGS.map((shape, ring) =>
    TORSO_ANGLES.map((phi, k) => {
      const interior = ring === ARMPIT_RING + 1 && [2, 3, 8, 9].includes(k);
      if (interior) return -1;
      const left = k < 6;
      const m = left ? k : 11 - k;
      const point = ovalPoint(
        new Vector3(0, shape.y, shape.z),
        FORWARD,
        new Vector3(1, 0, 0),
        phi,
        { front: shape.front, back: shape.back, side: shape.width, far: shape.width },
        shape.round,
      ).add(faceOffset(ring, k));
      return cage.vertex(point, torsoWeights(w, ring, m, left ? 'l' : 'r'), { seam: torsoSeam(ring) });
    }),
  );
  rings.forEach((ring) => ring.forEach((v, k) => k < 6 && v >= 0 && cage.pairMirror(v, ring[11 - k])));

  for (let r = 0; r + 1 < rings.length; r += 1) {
    for (let k = 0; k < 12; k += 1) {
      if (isArmHoleQuad(r, k)) continue;
      const next = (k + 1) % 12;
      cage.quad(rings[r][k], rings[r][next], rings[r + 1][next], rings[r + 1][k]);
    }
  }

  const top = TORSO_RINGS[TORSO_RINGS.length - 1];
  capGrid(cage, rotate(rings[rings.length - 1], 1), 3, 3, (u, v) => {
    // Along u the border runs from front to back on the left, along v from left to right.
    const z = top.z + (u === 1 ? 1 : -1) * 0.038;
    const x = (v === 1 ? 1 : -1) * 0.034;
    return cage.vertex(new Vector3(x, 1.825, z), w([['head', 1]]));
  });
  pairCapMirrors(cage);

  const [r6, r7, r8] = [rings[ARMPIT_RING], rings[ARMPIT_RING + 1], rings[ARMPIT_RING + 2]];
  const armHole = [r7[1], r6[1], r6[2], r6[3], r6[4], r7[4], r8[4], r8[3], r8[2], r8[1]];

  // The crotch: one vertex in front, one behind, on the centre plane; each leg's hole is half
  // the bottom ring plus these two.
  const crotchFront = cage.vertex(new Vector3(0, 0.835, 0.056), w([['pelvis', 1]]));
  const crotchBack = cage.vertex(new Vector3(0, 0.842, -0.078), w([['pelvis', 1]]));
  cage.pairMirror(crotchFront);
  cage.pairMirror(crotchBack);
  const bottom = rings[0];
  // The bottom ring has no vertex on the centre plane; two small triangles join it to the crotch.
  cage.faces.push([bottom[6], bottom[5], crotchBack], [bottom[0], bottom[11], crotchFront]);
  const legHole = [crotchBack, bottom[5], bottom[4], bottom[3], bottom[2], bottom[1], bottom[0], crotchFront];
  return { armHole, legHole };
}

function rotate(list, shift) {
  return list.map((_, i) => list[(i + shift) % list.length]);
}

/** The head cap's four inner vertices pair up across the centre plane by position. */
function pairCapMirrors(cage) {
  const recent = cage.vertices.slice(-4).map((v, i) => ({ v, index: cage.vertices.length - 4 + i }));
  for (const a of recent) {
    const b = recent.find((c) => Math.abs(c.v.position.x + a.v.position.x) < 1e-9 && c.v.position.z === a.v.position.z);
    if (b) cage.pairMirror(a.index, b.index);
  }
}

// ---------------------------------------------------------------------------------------------
// Left arm: rings of ten, from the shoulder hole down to the wrist, then the hand.

const ARM_ANGLES = anglesFrom(10, 18);

function buildArm(cage, { w, position, axis }, shoulderHole) {
  const upperFrame = ringFrame(axis('lUpperArm', 0), axis('lUpperArm', 1).negate());
  const foreFrame = ringFrame(axis('lForearm', 0), axis('lForearm', 1).negate());
  const elbowFrame = ringFrame(
    upperFrame.axis.clone().add(foreFrame.axis),
    upperFrame.front.clone().add(foreFrame.front),
  );
  const shoulder = position('lUpperArm');
  const elbow = position('lForearm');
  const wrist = position('lHand');
  const handFrame = ringFrame(axis('lHand', 0), axis('lHand', 2).negate());

  const ring = (center, frame, r, weights, seam, roundness = 2) =>
    ovalRing(center, frame, ARM_ANGLES, r, roundness).map((p) => cage.vertex(p, weights, { seam }));
  const along = (origin, frame, t) => origin.clone().add(frame.axis.clone().multiplyScalar(t));
  // side = toward the armpit and palm, far = the outer (deltoid, back of the hand) side.
  const r = (front, back, side, far) => ({ front, back, side, far });

  const rings = [
    ring(along(shoulder, upperFrame, 0.045), upperFrame, r(0.06, 0.06, 0.05, 0.066), w([['lUpperArm', 0.8], ['lClavicle', 0.2]]), 0.5),
    ring(along(shoulder, upperFrame, 0.1), upperFrame, r(0.053, 0.055, 0.05, 0.056), w([['lUpperArm', 1]]), 0),
    ring(along(shoulder, upperFrame, 0.18), upperFrame, r(0.048, 0.049, 0.046, 0.047), w([['lUpperArm', 1]]), 0),
    ring(along(shoulder, upperFrame, 0.25), upperFrame, r(0.043, 0.044, 0.042, 0.042), w([['lUpperArm', 1]]), 0),
    ring(elbow, elbowFrame, r(0.041, 0.047, 0.041, 0.041), w([['lUpperArm', 0.5], ['lForearm', 0.5]]), 0.5),
    ring(along(elbow, foreFrame, 0.04), foreFrame, r(0.045, 0.045, 0.042, 0.043), w([['lForearm', 0.9], ['lUpperArm', 0.1]]), 1),
    ring(along(elbow, foreFrame, 0.095), foreFrame, r(0.046, 0.043, 0.041, 0.042), w([['lForearm', 1]]), 1),
    ring(along(elbow, foreFrame, 0.17), foreFrame, r(0.038, 0.036, 0.032, 0.034), w([['lForearm', 1]]), 1),
    ring(along(elbow, foreFrame, 0.225), foreFrame, r(0.032, 0.031, 0.025, 0.026), w([['lForearm', 1]]), 1),
    ring(wrist, handFrame, r(0.031, 0.03, 0.02, 0.021), w([['lForearm', 0.5], ['lHand', 0.5]]), 0.5, 2.2),
  ];
  const hole = alignHole(cage, shoulderHole, rings[0], upperFrame);
  cage.bridge(hole, rings[0]);
  cage.loft(rings);
  buildHand(cage, { w, position, axis }, rings[rings.length - 1], handFrame);
}

function buildHand(cage, { w, position, axis }, wristRing, frame) {
  const wrist = position('lHand');
  const palm = axis('lHand', 1);
  const across = axis('lHand', 2);
  const along = axis('lHand', 0);
  const at = (x, y, z) =>
    wrist
      .clone()
      .add(along.clone().multiplyScalar(x))
      .add(palm.clone().multiplyScalar(y))
      .add(across.clone().multiplyScalar(z));

  const handRing = (x, r, roundness, weights) =>
    ovalRing(at(x, 0, 0), frame, ARM_ANGLES, r, roundness).map((p) => cage.vertex(p, weights, { seam: 0 }));
  // front = thumb side, back = little-finger side, side = palm, far = back of the hand.
  const base = handRing(0.028, { front: 0.038, back: 0.036, side: 0.018, far: 0.017 }, 2.6, w([['lHand', 1]]));
  const middle = handRing(0.062, { front: 0.043, back: 0.041, side: 0.017, far: 0.014 }, 3.2, w([['lHand', 1]]));

  // Knuckle row: five points across on the palm side and five on the back, so that each of
  // the four fingers grows from one quad. Index finger on the thumb side (−z).
  const knuckleX = [0.09, 0.095, 0.094, 0.089, 0.08];
  const knuckleZ = [-0.04, -0.018, 0.0, 0.018, 0.036];
  const palmRow = knuckleZ.map((z, c) => cage.vertex(at(knuckleX[c], 0.013, z), w([['lHand', 1]])));
  const backRow = knuckleZ.map((z, c) => cage.vertex(at(knuckleX[c] - 0.004, -0.012, z), w([['lHand', 1]])));
  const knuckles = [...palmRow, ...[...backRow].reverse()];

  cage.bridge(wristRing, base);
  // The thumb grows from the quad between the first two rings on the palm's thumb side.
  const thumbHole = [base[0], base[1], middle[1], middle[0]];
  bridgeRingsExcept(cage, base, middle, 0);
  cage.bridge(middle, knuckles);

  buildFinger(cage, { w, position, axis }, 'lFinger0', thumbHole, 0.0115, 0.0105);
  const fingerRadii = [0.0098, 0.0102, 0.0097, 0.0088];
  for (let m = 0; m < 4; m += 1) {
    const baseQuad = [palmRow[m], palmRow[m + 1], backRow[m + 1], backRow[m]];
    buildFinger(cage, { w, position, axis }, `lFinger${m + 1}`, baseQuad, fingerRadii[m], fingerRadii[m] * 0.92);
  }
}

/** Bridges two rings, leaving out the quad that starts at column `skip` (a hole for a branch). */
function bridgeRingsExcept(cage, from, to, skip) {
  const n = from.length;
  for (let k = 0; k < n; k += 1) {
    if (k === skip) continue;
    const next = (k + 1) % n;
    cage.quad(from[k], from[next], to[next], to[k]);
  }
}

/**
 * A finger: square rings around its three bones, blended at the two inner joints, closed by a
 * single quad at the tip. `radius` is the half width, `thickness` the half depth.
 */
function buildFinger(cage, { w, position, axis }, role, baseQuad, radius, thickness) {
  const roles = [role, `${role}1`, `${role}2`, `${role}Nub`];
  const squareRing = (segment, t, scale, weights) => {
    const origin = position(roles[segment]);
    const x = axis(roles[segment], 0);
    const y = axis(roles[segment], 1);
    const z = axis(roles[segment], 2);
    const c = origin.clone().add(x.clone().multiplyScalar(t));
    // Subdivision rounds a square ring to about 0.85 of its half width.
    const a = (radius * scale) / 0.85;
    const b = (thickness * scale) / 0.85;
    return [
      [b, -a],
      [b, a],
      [-b, a],
      [-b, -a],
    ].map(([dy, dz]) =>
      cage.vertex(c.clone().add(y.clone().multiplyScalar(dy)).add(z.clone().multiplyScalar(dz)), weights),
    );
  };
  const length = (segment) => position(roles[segment]).distanceTo(position(roles[segment + 1]));
  const rings = [
    squareRing(0, length(0) * 0.45, 1, w([[roles[0], 1]])),
    squareRing(1, 0, 0.94, w([[roles[0], 0.5], [roles[1], 0.5]])),
    squareRing(2, 0, 0.86, w([[roles[1], 0.5], [roles[2], 0.5]])),
    squareRing(2, length(2) * 0.72, 0.8, w([[roles[2], 1]])),
  ];
  const frame = ringFrame(axis(roles[0], 0), axis(roles[0], 1));
  const ordered = alignHole(cage, baseQuad, rings[0], frame);
  cage.bridge(ordered, rings[0]);
  cage.loft(rings);
  const tip = rings[rings.length - 1];
  cage.quad(tip[0], tip[1], tip[2], tip[3]);
}

// ---------------------------------------------------------------------------------------------
// Left leg: rings of eight from the hip hole to the ankle, then the foot.

const LEG_ANGLES = anglesFrom(8, 112.5);

function buildLeg(cage, { w, position, axis }, hipHole) {
  const hip = position('lThigh');
  const knee = position('lCalf');
  const ankle = position('lFoot');
  const legFrame = ringFrame(axis('lThigh', 0), axis('lThigh', 1));
  const footAxis = axis('lFoot', 0);
  const footUp = axis('lFoot', 1);

  // side = toward the other leg, far = the outer side.
  const r = (front, back, side, far) => ({ front, back, side, far });
  const ring = (center, frame, radii, weights, options = {}, roundness = 2) =>
    ovalRing(center, frame, LEG_ANGLES, radii, roundness).map((p, j) =>
      cage.vertex(p, weights, { seam: options.seam ?? 0, accent: options.sole?.(j) ?? 0 }),
    );
  const down = (origin, t, outward = 0) => origin.clone().add(new Vector3(outward, -t, 0));

  const thighRings = [
    ring(down(hip, 0.125, 0.006), legFrame, r(0.086, 0.092, 0.074, 0.088), w([['lThigh', 0.75], ['pelvis', 0.25]]), { seam: 0.5 }),
    ring(down(hip, 0.2, 0.004), legFrame, r(0.079, 0.081, 0.07, 0.08), w([['lThigh', 1]]), { seam: 1 }),
    ring(down(hip, 0.3, 0.002), legFrame, r(0.069, 0.067, 0.059, 0.067), w([['lThigh', 1]]), { seam: 1 }),
    ring(down(hip, 0.375), legFrame, r(0.059, 0.057, 0.051, 0.055), w([['lThigh', 1]]), { seam: 1 }),
    ring(knee, legFrame, r(0.058, 0.053, 0.05, 0.051), w([['lThigh', 0.5], ['lCalf', 0.5]]), { seam: 0.5 }),
    ring(down(knee, 0.05), legFrame, r(0.051, 0.056, 0.048, 0.049), w([['lCalf', 0.92], ['lThigh', 0.08]]), { seam: 0 }),
    ring(down(knee, 0.125), legFrame, r(0.047, 0.061, 0.051, 0.05), w([['lCalf', 1]]), { seam: 0 }),
    ring(down(knee, 0.225), legFrame, r(0.041, 0.046, 0.041, 0.04), w([['lCalf', 1]]), { seam: 0 }),
    ring(down(knee, 0.32), legFrame, r(0.035, 0.035, 0.033, 0.033), w([['lCalf', 1]]), { seam: 0 }),
    ring(down(knee, 0.385), legFrame, r(0.036, 0.036, 0.038, 0.038), w([['lCalf', 0.6], ['lFoot', 0.4]]), { seam: 0.5 }),
  ];
  const hole = alignHole(cage, hipHole, thighRings[0], legFrame);
  cage.bridge(hole, thighRings[0]);
  cage.loft(thighRings);

  // The foot turns from the ankle toward the toes: a tilted ring over the heel, then upright
  // rings along the foot. Its sole is a little darker.
  const inFoot = (forward, up) => ankle.clone().add(footAxis.clone().multiplyScalar(forward)).add(footUp.clone().multiplyScalar(up));
  const tilted = ringFrame(footAxis.clone().sub(footUp), footAxis.clone().add(footUp));
  const upright = ringFrame(footAxis, footUp);
  const sole = (strength) => (j) => {
    const phi = LEG_ANGLES[j];
    return Math.cos(phi) < -0.5 ? strength : 0;
  };
  const footRings = [
    ring(inFoot(0.004, -0.036), tilted, r(0.05, 0.064, 0.039, 0.038), w([['lFoot', 1]]), { seam: 1, sole: sole(0.6) }, 2.2),
    ring(inFoot(0.06, -0.052), upright, r(0.038, 0.04, 0.041, 0.039), w([['lFoot', 1]]), { seam: 1, sole: sole(1) }, 2.6),
    ring(inFoot(0.138, -0.06), upright, r(0.026, 0.032, 0.047, 0.044), w([['lFoot', 0.5], ['lToe0', 0.5]]), { seam: 1, sole: sole(1) }, 2.7),
    ring(inFoot(0.192, -0.067), upright, r(0.018, 0.023, 0.043, 0.039), w([['lToe0', 1]]), { seam: 1, sole: sole(1) }, 2.6),
  ];
  cage.bridge(thighRings[thighRings.length - 1], footRings[0]);
  cage.loft(footRings);
  capGrid(cage, footRings[footRings.length - 1], 2, 2, () =>
    cage.vertex(inFoot(0.222, -0.07), w([['lToe0', 1]]), { seam: 1, accent: 0.5 }),
  );
}
