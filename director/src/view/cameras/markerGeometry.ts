import { BufferGeometry, Float32BufferAttribute } from 'three';

type Point = [number, number, number];

const BODY = { center: [0, 0, -0.182] as Point, size: [0.14, 0.14, 0.35] as Point };
const REEL_RADIUS = 0.0735;
const REEL_SEGMENTS = 32;
const REEL_CENTRES: Point[] = [
  [0, 0.154, -0.273],
  [0, 0.154, -0.119],
];
const LENS_TIP: Point = [0, 0, 0.07];
const VIEWFINDER_HALF: [number, number] = [0.56, 0.315];
const EYE_DEPTH = 1.82;
/** How far the clickable box reaches past the drawn body, lens and reels. */
export const PICK_MARGIN = 0.06;

function rectangle(halfX: number, halfY: number, z: number): Point[] {
  return [
    [-halfX, -halfY, z],
    [halfX, -halfY, z],
    [halfX, halfY, z],
    [-halfX, halfY, z],
  ];
}

function loop(points: Point[]): Point[] {
  return points.flatMap((point, i) => [point, points[(i + 1) % points.length]]);
}

function box(center: Point, size: Point): Point[] {
  const [hx, hy, hz] = size.map((s) => s / 2);
  const near = rectangle(hx, hy, center[2] - hz).map(([x, y, z]) => [x + center[0], y + center[1], z] as Point);
  const far = rectangle(hx, hy, center[2] + hz).map(([x, y, z]) => [x + center[0], y + center[1], z] as Point);
  return [...loop(near), ...loop(far), ...near.flatMap((point, i) => [point, far[i]])];
}

function circleYZ([cx, cy, cz]: Point): Point[] {
  const points: Point[] = [];
  for (let i = 0; i < REEL_SEGMENTS; i += 1) {
    const a = (i / REEL_SEGMENTS) * Math.PI * 2;
    points.push([cx, cy + Math.cos(a) * REEL_RADIUS, cz + Math.sin(a) * REEL_RADIUS]);
  }
  return loop(points);
}

/** Pairs of points of the camera line art (body, lens, reels), in the marker's frame with +Z forward. */
export function bodySegments(): Point[] {
  const lensBack = rectangle(0.035, 0.035, -0.007);
  const lensFront = rectangle(0.0875, 0.07, 0.07);
  return [
    ...box(BODY.center, BODY.size),
    ...loop(lensBack),
    ...loop(lensFront),
    ...lensBack.flatMap((point, i) => [point, lensFront[i]]),
    ...REEL_CENTRES.flatMap(circleYZ),
  ];
}

/** The viewfinder: lines from the lens tip to a 16:9 frame at the eye point. */
export function viewfinderSegments(): Point[] {
  const frame = rectangle(VIEWFINDER_HALF[0], VIEWFINDER_HALF[1], EYE_DEPTH);
  return [...frame.flatMap((corner) => [LENS_TIP, corner]), ...loop(frame)];
}

export function segmentsGeometry(points: Point[]): BufferGeometry {
  const geometry = new BufferGeometry();
  geometry.setAttribute('position', new Float32BufferAttribute(points.flat(), 3));
  return geometry;
}

/** Smallest box around the points, grown by `margin` on every side. */
export function boundsOf(points: Point[], margin: number): { center: Point; size: Point } {
  const min = [0, 1, 2].map((i) => Math.min(...points.map((p) => p[i])) - margin);
  const max = [0, 1, 2].map((i) => Math.max(...points.map((p) => p[i])) + margin);
  return {
    center: [0, 1, 2].map((i) => (min[i] + max[i]) / 2) as Point,
    size: [0, 1, 2].map((i) => max[i] - min[i]) as Point,
  };
}
