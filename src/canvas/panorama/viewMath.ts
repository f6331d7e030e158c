// The look-around rules of the panorama viewer, in degrees.

export type ViewerForm = 'inline' | 'immersive';

export interface LookState {
  yaw: number;
  pitch: number;
  fov: number;
}

export const SPHERE_RADIUS = 500;
const FOV_RANGE = { min: 28, max: 100 };
const FOV_STEP = 7;
const PITCH_LIMIT = 85;
const YAW_PER_PIXEL = -0.16;
const PITCH_PER_PIXEL = 0.14;
const FOV_PER_WHEEL = 0.025;

export const initialFov = (form: ViewerForm) => (form === 'inline' ? 78 : 70);

export const initialLook = (form: ViewerForm): LookState => ({ yaw: 0, pitch: 0, fov: initialFov(form) });

const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value));
const clampFov = (fov: number) => clamp(fov, FOV_RANGE.min, FOV_RANGE.max);

/** Dragging right makes the picture follow the pointer; dragging down raises the view. */
export function dragged(look: LookState, dx: number, dy: number): LookState {
  return { ...look, yaw: look.yaw + YAW_PER_PIXEL * dx, pitch: clamp(look.pitch + PITCH_PER_PIXEL * dy, -PITCH_LIMIT, PITCH_LIMIT) };
}

/** Scrolling down widens the view. */
export const wheeled = (look: LookState, deltaY: number): LookState => ({ ...look, fov: clampFov(look.fov + FOV_PER_WHEEL * deltaY) });

export const widened = (look: LookState): LookState => ({ ...look, fov: clampFov(look.fov + FOV_STEP) });

export const narrowed = (look: LookState): LookState => ({ ...look, fov: clampFov(look.fov - FOV_STEP) });

const radians = (degrees: number) => (degrees * Math.PI) / 180;

/** The point on the sphere the camera looks at. */
export function lookTarget({ yaw, pitch }: LookState): [number, number, number] {
  const phi = radians(90 - pitch);
  const theta = radians(yaw);
  return [SPHERE_RADIUS * Math.sin(phi) * Math.cos(theta), SPHERE_RADIUS * Math.cos(phi), SPHERE_RADIUS * Math.sin(phi) * Math.sin(theta)];
}

/**
 * Where the view's centre lies in the picture (0..1 across, 0 at the top):
 * the horizontal direction at angle θ shows u = θ / 360°.
 */
export function pictureCentre({ yaw, pitch }: LookState): { u: number; v: number } {
  return { u: (((yaw % 360) + 360) % 360) / 360, v: (90 - pitch) / 180 };
}
