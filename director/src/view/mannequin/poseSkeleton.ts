import { Euler, Quaternion, Vector3, type Bone } from 'three';
import { boneScales, type ScaledBone, type Vec3 } from '../../core/rig/bodyTypes';
import { ARM_BASE_ROTATIONS, BONE_MAPPINGS, degreesToRadians, poseEuler } from '../../core/rig/boneMapping';
import { BODY_OFFSET_Y, controlValue, type PoseControls } from '../../core/rig/controls';

/** The skeleton's own unit in scene units; the pelvis moves in the bone root's Z-up frame. */
export const SKELETON_UNIT = 0.0254;
const PELVIS = 'Bip001_Pelvis_03';

export interface RestPose {
  position: Vector3;
  quaternion: Quaternion;
  scale: Vector3;
}

/** Records the rest pose of every bone (once per figure copy, before it is ever posed). */
export function recordRestPose(bones: Iterable<Bone>): Map<Bone, RestPose> {
  const rest = new Map<Bone, RestPose>();
  for (const bone of bones) {
    rest.set(bone, { position: bone.position.clone(), quaternion: bone.quaternion.clone(), scale: bone.scale.clone() });
  }
  return rest;
}

const toQuaternion = (angles: Vec3) => new Quaternion().setFromEuler(new Euler(angles[0], angles[1], angles[2], 'XYZ'));
const BASE_ROTATIONS = new Map(
  Object.entries(ARM_BASE_ROTATIONS).map(([bone, degrees]) => [bone, toQuaternion(degreesToRadians(degrees))]),
);
const MAPPINGS = new Map(BONE_MAPPINGS.map((mapping) => [mapping.bone, mapping]));

const scratchEuler = new Euler();
const scratchQuaternion = new Quaternion();

/**
 * Puts every recorded bone back to rest, then applies the body type's bone scales, the arm
 * base rotations and the pose controls (clamped for the body type). Bones are matched by name.
 */
export function poseBones(rest: ReadonlyMap<Bone, RestPose>, bodyType: string | undefined, controls: PoseControls | undefined) {
  const scales = boneScales(bodyType) as Readonly<Record<string, Vec3>>;
  const offsetY = controlValue(controls, BODY_OFFSET_Y);
  for (const [bone, pose] of rest) {
    bone.position.copy(pose.position);
    bone.quaternion.copy(pose.quaternion);
    bone.scale.copy(pose.scale);
    const name = bone.name;
    if (name === PELVIS && offsetY !== 0) bone.position.z += offsetY / SKELETON_UNIT;
    const scale = scales[name as ScaledBone];
    if (scale) bone.scale.set(bone.scale.x * scale[0], bone.scale.y * scale[1], bone.scale.z * scale[2]);
    const base = BASE_ROTATIONS.get(name);
    if (base) bone.quaternion.multiply(base);
    const mapping = MAPPINGS.get(name);
    if (mapping) {
      const [x, y, z] = poseEuler(mapping, controls, bodyType);
      bone.quaternion.multiply(scratchQuaternion.setFromEuler(scratchEuler.set(x, y, z, 'XYZ')));
    }
  }
}
