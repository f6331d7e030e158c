/** A character's pose: control key → degrees (scene units for `body.offsetY`); absent keys are 0. */
export type PoseControls = Readonly<Record<string, number>>;

export const BODY_OFFSET_Y = 'body.offsetY';

/** Every control the rig knows, by group, in inspector order. */
export const CONTROL_KEYS: readonly string[] = [
  'body.pitch', 'body.yaw', 'body.roll', BODY_OFFSET_Y,
  'torso.pitch', 'torso.yaw', 'torso.roll',
  'head.pitch', 'head.yaw', 'head.roll',
  'leftShoulder.pitch', 'leftShoulder.spread', 'leftShoulder.twist',
  'rightShoulder.pitch', 'rightShoulder.spread', 'rightShoulder.twist',
  'leftElbow.bend', 'rightElbow.bend',
  'leftHand.pitch', 'leftHand.roll', 'leftHand.twist',
  'rightHand.pitch', 'rightHand.roll', 'rightHand.twist',
  'leftHip.pitch', 'leftHip.spread', 'leftHip.twist',
  'rightHip.pitch', 'rightHip.spread', 'rightHip.twist',
  'leftKnee.bend', 'rightKnee.bend',
  'leftFoot.pitch', 'leftFoot.roll', 'leftFoot.twist',
  'rightFoot.pitch', 'rightFoot.roll', 'rightFoot.twist',
];

export interface PoseControlField {
  key: string;
  label: string;
}

export interface PoseControlGroup {
  title: string;
  controls: readonly PoseControlField[];
}

const shoulder = (side: string): PoseControlField[] => [
  { key: `${side}Shoulder.pitch`, label: '前举' },
  { key: `${side}Shoulder.spread`, label: '外展' },
  { key: `${side}Shoulder.twist`, label: '扭转' },
];
const hip = (side: string): PoseControlField[] => [
  { key: `${side}Hip.pitch`, label: '前抬' },
  { key: `${side}Hip.spread`, label: '外展' },
  { key: `${side}Hip.twist`, label: '扭转' },
];

/** The groups of the pose inspector's sliders (hands, feet and the vertical offset are preset-only). */
export const POSE_INSPECTOR_GROUPS: readonly PoseControlGroup[] = [
  { title: '身体', controls: [{ key: 'body.pitch', label: '前倾' }, { key: 'body.yaw', label: '转身' }, { key: 'body.roll', label: '侧倾' }] },
  { title: '躯干', controls: [{ key: 'torso.pitch', label: '前倾' }, { key: 'torso.yaw', label: '扭转' }, { key: 'torso.roll', label: '侧倾' }] },
  { title: '头部', controls: [{ key: 'head.pitch', label: '点头' }, { key: 'head.yaw', label: '转头' }, { key: 'head.roll', label: '歪头' }] },
  { title: '左肩', controls: shoulder('left') },
  { title: '右肩', controls: shoulder('right') },
  { title: '左肘', controls: [{ key: 'leftElbow.bend', label: '弯曲' }] },
  { title: '右肘', controls: [{ key: 'rightElbow.bend', label: '弯曲' }] },
  { title: '左髋', controls: hip('left') },
  { title: '右髋', controls: hip('right') },
  { title: '左膝', controls: [{ key: 'leftKnee.bend', label: '弯曲' }] },
  { title: '右膝', controls: [{ key: 'rightKnee.bend', label: '弯曲' }] },
];

/** Slider range of the pose inspector, in degrees. */
export const POSE_SLIDER_RANGE = { min: -90, max: 90, step: 1 } as const;

/** Largest angle a figure of this body type may take at any control, either way. */
export function angleLimit(bodyType: string | undefined): number {
  if (bodyType === 'chibi') return 58;
  if (bodyType === 'child') return 72;
  return 90;
}

/** A control's stored value (0 when absent or not a finite number). */
export function controlValue(controls: PoseControls | undefined, key: string): number {
  const value = controls?.[key];
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

/**
 * The value a figure of this body type actually takes: angles are clamped to the body type's
 * limit, the vertical offset is not. Stored values are never changed by this.
 */
export function appliedControlValue(controls: PoseControls | undefined, key: string, bodyType: string | undefined): number {
  const value = controlValue(controls, key);
  if (key === BODY_OFFSET_Y) return value;
  const limit = angleLimit(bodyType);
  return Math.min(limit, Math.max(-limit, value));
}
