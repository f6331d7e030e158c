import { add, sub, type Vec3 } from '../math/vec3';

export type CapturePreset = 'current' | 'four' | 'twelve';
export type CaptureSource = 'camera-panel' | 'viewport-toolbar';

export interface CaptureRequest {
  preset: CapturePreset;
  source: CaptureSource;
  cameraId: string | null;
}

/** One eye position of a capture, with the label burnt into the file name. */
export interface CaptureAngle {
  label: string;
  position: Vec3;
}

const FALLBACK_OFFSET: Vec3 = [0, 0, 6];
const FALLBACK_RADIUS = 6;
// Keeps the ring of shots off the poles, where "around" has no meaning.
const POLAR_MARGIN = 0.35;

const RINGS: Record<'four' | 'twelve', { count: number; prefix: string }> = {
  four: { count: 4, prefix: '四方位' },
  twelve: { count: 12, prefix: '十二方位' },
};

/**
 * The eye positions of a ring capture around `aim`, starting from the current
 * eye's azimuth. Offsets use three.js's spherical convention: polar angle from
 * +Y, azimuth about +Y measured from +Z towards +X.
 */
export function ringAngles(preset: 'four' | 'twelve', aim: Vec3, eye: Vec3): CaptureAngle[] {
  const { count, prefix } = RINGS[preset];
  let offset = sub(eye, aim);
  if (offset.every((component) => component === 0)) offset = FALLBACK_OFFSET;
  const [x, y, z] = offset;
  const measured = Math.hypot(x, y, z);
  const radius = measured === 0 ? FALLBACK_RADIUS : measured;
  const polar = Math.min(Math.max(Math.acos(Math.min(Math.max(y / measured, -1), 1)), POLAR_MARGIN), Math.PI - POLAR_MARGIN);
  const azimuth = Math.atan2(x, z);
  return Array.from({ length: count }, (_, i) => {
    const turn = azimuth + (2 * Math.PI * i) / count;
    const ring = radius * Math.sin(polar);
    return {
      label: `${prefix} ${i + 1}`,
      position: add(aim, [ring * Math.sin(turn), radius * Math.cos(polar), ring * Math.cos(turn)]),
    };
  });
}

/** The label of a single shot: of a camera position from its inspector, else of whatever the view shows. */
export const singleShotLabel = (source: CaptureSource): string => (source === 'camera-panel' ? '当前机位' : '当前视角');
