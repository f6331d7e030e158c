import { appliedControlValue, type PoseControls } from './controls';
import type { Vec3 } from './bodyTypes';

/** One axis of a bone's pose rotation: a control, possibly negated, or nothing. */
export type AxisTerm = { key: string; sign: 1 | -1 } | null;

export interface BoneMapping {
  bone: string;
  axes: readonly [AxisTerm, AxisTerm, AxisTerm];
}

const plus = (key: string): AxisTerm => ({ key, sign: 1 });
const minus = (key: string): AxisTerm => ({ key, sign: -1 });

/** Which control turns each bone about its own x, y and z axes. */
export const BONE_MAPPINGS: readonly BoneMapping[] = [
  { bone: 'Bip001_Pelvis_03', axes: [plus('body.yaw'), plus('body.roll'), minus('body.pitch')] },
  { bone: 'Bip001_Spine1_05', axes: [plus('torso.yaw'), plus('torso.roll'), minus('torso.pitch')] },
  { bone: 'Bip001_Head_055', axes: [plus('head.yaw'), plus('head.roll'), plus('head.pitch')] },
  { bone: 'Bip001_L_UpperArm_08', axes: [plus('leftShoulder.twist'), plus('leftShoulder.spread'), minus('leftShoulder.pitch')] },
  { bone: 'Bip001_R_UpperArm_032', axes: [plus('rightShoulder.twist'), plus('rightShoulder.spread'), minus('rightShoulder.pitch')] },
  { bone: 'Bip001_L_Forearm_09', axes: [null, null, minus('leftElbow.bend')] },
  { bone: 'Bip001_R_Forearm_033', axes: [null, null, minus('rightElbow.bend')] },
  { bone: 'Bip001_L_Hand_010', axes: [plus('leftHand.twist'), plus('leftHand.roll'), plus('leftHand.pitch')] },
  { bone: 'Bip001_R_Hand_034', axes: [plus('rightHand.twist'), plus('rightHand.roll'), plus('rightHand.pitch')] },
  { bone: 'Bip001_L_Thigh_057', axes: [plus('leftHip.twist'), minus('leftHip.spread'), plus('leftHip.pitch')] },
  { bone: 'Bip001_R_Thigh_061', axes: [plus('rightHip.twist'), minus('rightHip.spread'), plus('rightHip.pitch')] },
  { bone: 'Bip001_L_Calf_058', axes: [null, null, minus('leftKnee.bend')] },
  { bone: 'Bip001_R_Calf_062', axes: [null, null, minus('rightKnee.bend')] },
  { bone: 'Bip001_L_Foot_059', axes: [plus('leftFoot.twist'), plus('leftFoot.roll'), plus('leftFoot.pitch')] },
  { bone: 'Bip001_R_Foot_063', axes: [plus('rightFoot.twist'), plus('rightFoot.roll'), plus('rightFoot.pitch')] },
];

/**
 * Rotations applied before the controls, in degrees (X, Y, Z): they bring the arms down from the
 * model's rest pose and straighten its elbows.
 */
export const ARM_BASE_ROTATIONS: Readonly<Record<string, Vec3>> = {
  Bip001_L_UpperArm_08: [0, 25, 0],
  Bip001_R_UpperArm_032: [0, -25, 0],
  Bip001_L_Forearm_09: [0, 0, 25],
  Bip001_R_Forearm_033: [0, 0, 25],
};

const DEG = Math.PI / 180;

export const degreesToRadians = (v: Vec3): Vec3 => [v[0] * DEG, v[1] * DEG, v[2] * DEG];

/** A bone's pose rotation as X, Y, Z Euler angles in radians, from the clamped controls. */
export function poseEuler(mapping: BoneMapping, controls: PoseControls | undefined, bodyType: string | undefined): Vec3 {
  const angle = (term: AxisTerm) => (term ? term.sign * appliedControlValue(controls, term.key, bodyType) * DEG : 0);
  return [angle(mapping.axes[0]), angle(mapping.axes[1]), angle(mapping.axes[2])];
}
