import {
  DetachedBindMode, FrontSide, Group, Sphere, SkinnedMesh, type Material, type MeshStandardMaterial, type Object3D,
} from 'three';
import { bodyTypeProfile } from '../../core/rig/bodyTypes';
import type { PoseControls } from '../../core/rig/controls';
import type { MannequinTemplate } from './mannequinModel';
import { poseRigPool, type PoseRig, type PoseRigPool } from './poseRigs';

/** The one material of the original mannequin family that keeps its own colour. */
const KEEP_COLOR_MATERIAL = 'SK_Mannequin_M_UE4Man_ChestLogo';

// A posed figure never reaches beyond twice the rest figure's bounds (the largest body-type bone
// scales and the widest poses stay well inside). The renderer and picking only need a sphere
// that holds the figure, and skinning every vertex to find a tight one costs milliseconds a figure.
const REACH = 2;

/** The skinned meshes of the model, in the order they are found. */
function skinnedMeshes(root: Object3D): SkinnedMesh[] {
  const meshes: SkinnedMesh[] = [];
  root.traverse((node) => {
    if ((node as SkinnedMesh).isSkinnedMesh) meshes.push(node as SkinnedMesh);
  });
  return meshes;
}

/**
 * One character's copy of the skinned mannequin: its own meshes and materials, drawn with the
 * skeleton that the pool keeps for its pose.
 */
export class SkinnedFigure {
  /** Scaled by the body type's figure scale; holds the figure. */
  readonly root = new Group();
  /** Stands on the floor. */
  private readonly figure = new Group();
  private readonly meshes: SkinnedMesh[] = [];
  private readonly tinted: MeshStandardMaterial[] = [];
  private readonly owned: Material[] = [];
  private readonly pool: PoseRigPool;
  private rig: PoseRig | null = null;

  constructor(template: MannequinTemplate) {
    this.pool = poseRigPool(template);
    // The rig's bones carry the model root's turn and scale; only its offset is the figure's.
    this.figure.position.copy(template.scene.position);
    for (const source of skinnedMeshes(template.scene)) {
      const copies = (Array.isArray(source.material) ? source.material : [source.material]).map((material) => {
        const copy = material.clone();
        // The body is closed, so its back faces are always hidden behind its front ones; drawing
        // them anyway costs a quarter of a frame with many figures under software rendering.
        copy.side = FrontSide;
        return copy;
      });
      const mesh = new SkinnedMesh(source.geometry, Array.isArray(source.material) ? copies : copies[0]);
      mesh.name = source.name;
      // Skinned positions come out in bind space; placing the mesh at its bind matrix inside the
      // figure puts them where the model's own hierarchy would.
      mesh.bindMode = DetachedBindMode;
      mesh.bindMatrix.copy(source.bindMatrix);
      mesh.bindMatrixInverse.copy(source.bindMatrix).invert();
      source.bindMatrix.decompose(mesh.position, mesh.quaternion, mesh.scale);
      mesh.frustumCulled = false;
      mesh.castShadow = true;
      mesh.receiveShadow = true;
      source.geometry.boundingSphere ?? source.geometry.computeBoundingSphere();
      const rest = source.geometry.boundingSphere!;
      mesh.boundingSphere = new Sphere(rest.center.clone(), rest.radius * REACH);
      this.owned.push(...copies);
      for (const copy of copies) if (copy.name !== KEEP_COLOR_MATERIAL) this.tinted.push(copy as MeshStandardMaterial);
      this.meshes.push(mesh);
      this.figure.add(mesh);
    }
    this.root.add(this.figure);
  }

  setColor(color: string) {
    for (const material of this.tinted) {
      material.color.set(color);
      material.roughness = 0.68;
      material.metalness = 0.04;
    }
  }

  /**
   * Poses the figure, stands it on the floor and returns where its name label belongs (null when
   * the figure cannot be measured).
   */
  pose(bodyType: string | undefined, controls: PoseControls | undefined): number | null {
    const rig = this.pool.take(this.rig, bodyType, controls);
    this.rig = rig;
    for (const mesh of this.meshes) {
      const skeleton = rig.skeleton(mesh.name);
      if (!skeleton) throw new Error(`no skeleton for ${mesh.name}`);
      mesh.skeleton = skeleton;
    }
    this.figure.position.y = rig.groundY;
    this.root.scale.setScalar(bodyTypeProfile(bodyType).figureScale);
    return rig.labelHeight;
  }

  dispose() {
    if (this.rig) this.pool.release(this.rig);
    this.rig = null;
    this.owned.forEach((material) => material.dispose());
  }
}
