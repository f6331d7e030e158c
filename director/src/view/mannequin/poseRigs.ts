import type { Bone, Object3D, Skeleton, SkinnedMesh } from 'three';
import { clone as cloneWithSkeleton } from 'three/examples/jsm/utils/SkeletonUtils.js';
import { bodyTypeProfile } from '../../core/rig/bodyTypes';
import type { PoseControls } from '../../core/rig/controls';
import { groundSnapHeight, measuredLabelHeight, verticalExtent, type VerticalExtent } from './figureExtent';
import type { MannequinTemplate } from './mannequinModel';
import { poseKey } from './poseKey';
import { poseBones, recordRestPose, type RestPose } from './poseSkeleton';

/**
 * One posed skeleton of the model, kept off the stage. Its bones are in the frame of a figure
 * standing at height 0 (the model root's turn and scale included, its offset not), so a skinned
 * mesh placed in that figure draws the pose wherever the figure stands.
 */
export class PoseRig {
  /** The pose shown; empty until a pose succeeded. */
  key = '';
  /** How many figures draw this rig. */
  users = 0;
  /** Height that stands the figure on the floor. */
  groundY = 0;
  /** Where the name label belongs, in the character's frame; null when the pose cannot be measured. */
  labelHeight: number | null = null;
  private readonly root: Object3D;
  private readonly rest: Map<Bone, RestPose>;
  private readonly skeletons = new Map<string, Skeleton>();

  constructor(private readonly template: MannequinTemplate) {
    this.root = cloneWithSkeleton(template.scene);
    this.root.position.set(0, 0, 0);
    const bones: Bone[] = [];
    const meshes: SkinnedMesh[] = [];
    this.root.traverse((node) => {
      if ((node as Bone).isBone) bones.push(node as Bone);
      if ((node as SkinnedMesh).isSkinnedMesh) meshes.push(node as SkinnedMesh);
    });
    // Only the bones are needed here; the meshes are drawn by the figures.
    for (const mesh of meshes) {
      this.skeletons.set(mesh.name, mesh.skeleton);
      mesh.removeFromParent();
    }
    this.rest = recordRestPose(bones);
  }

  /** The skeleton that the figures' copy of the named mesh binds to. */
  skeleton(meshName: string): Skeleton | undefined {
    return this.skeletons.get(meshName);
  }

  pose(bodyType: string | undefined, controls: PoseControls | undefined) {
    const profile = bodyTypeProfile(bodyType);
    poseBones(this.rest, profile.id, controls);
    this.root.updateMatrixWorld(true);
    let extent: VerticalExtent = { bottom: Infinity, top: -Infinity };
    for (const [name, skeleton] of this.skeletons) {
      // The bone matrices are exactly what skinning multiplies each vertex by.
      skeleton.update();
      const samples = this.template.extents.get(name);
      if (!samples) continue;
      const part = verticalExtent(samples, skeleton.boneMatrices!);
      extent = { bottom: Math.min(extent.bottom, part.bottom), top: Math.max(extent.top, part.top) };
    }
    this.groundY = groundSnapHeight((y) => ({ bottom: extent.bottom + y, top: extent.top + y }));
    this.labelHeight = measuredLabelHeight(extent.top + this.groundY, profile.figureScale);
  }

  dispose() {
    for (const skeleton of this.skeletons.values()) skeleton.dispose();
  }
}

// Rigs no figure shows any more wait here: a crowd stepping through an animation alternates
// between two rigs instead of building a skeleton per frame.
const SPARE_RIGS = 16;

/**
 * The posed skeletons of one model, shared by every figure that shows the same body type in the
 * same pose: a crowd in step is posed, measured and uploaded once, not once per member.
 */
export class PoseRigPool {
  private readonly shown = new Map<string, PoseRig>();
  private readonly spare: PoseRig[] = [];

  constructor(private readonly template: MannequinTemplate) {}

  /**
   * The rig showing this pose for a figure that drew `current` until now; `current` is given up.
   * A figure that was the only one on its rig re-poses that rig in place.
   */
  take(current: PoseRig | null, bodyType: string | undefined, controls: PoseControls | undefined): PoseRig {
    const key = poseKey(bodyType, controls);
    if (current?.key === key) return current;
    const shown = this.shown.get(key);
    if (shown) {
      shown.users += 1;
      if (current) this.release(current);
      return shown;
    }
    const own = current !== null && current.users === 1;
    const rig = own ? current : (this.spare.pop() ?? new PoseRig(this.template));
    if (this.shown.get(rig.key) === rig) this.shown.delete(rig.key);
    rig.key = '';
    try {
      rig.pose(bodyType, controls);
    } catch (error) {
      if (!own) this.discard(rig);
      throw error;
    }
    rig.key = key;
    this.shown.set(key, rig);
    if (!own) {
      rig.users = 1;
      if (current) this.release(current);
    }
    return rig;
  }

  release(rig: PoseRig) {
    rig.users -= 1;
    if (rig.users > 0) return;
    if (this.shown.get(rig.key) === rig) this.shown.delete(rig.key);
    if (this.spare.length < SPARE_RIGS) this.spare.push(rig);
    else rig.dispose();
  }

  private discard(rig: PoseRig) {
    rig.users = 0;
    rig.dispose();
  }
}

const pools = new WeakMap<MannequinTemplate, PoseRigPool>();

/** The rig pool of a loaded model, shared by every view that draws it. */
export function poseRigPool(template: MannequinTemplate): PoseRigPool {
  let pool = pools.get(template);
  if (!pool) {
    pool = new PoseRigPool(template);
    pools.set(template, pool);
  }
  return pool;
}
