import { Group, Matrix4, type Bone, type Material, type MeshStandardMaterial, type Object3D, type SkinnedMesh } from 'three';
import { clone as cloneWithSkeleton } from 'three/examples/jsm/utils/SkeletonUtils.js';
import { bodyTypeProfile } from '../../core/rig/bodyTypes';
import type { PoseControls } from '../../core/rig/controls';
import { groundSnapHeight, measuredLabelHeight, verticalExtent, type VerticalExtent } from './figureExtent';
import type { MannequinTemplate } from './mannequinModel';
import { poseBones, recordRestPose, type RestPose } from './poseSkeleton';

/** The one material of the original mannequin family that keeps its own colour. */
const KEEP_COLOR_MATERIAL = 'SK_Mannequin_M_UE4Man_ChestLogo';

// Figures posed the same way measure the same: crowds share one measurement per pose.
const MEASURE_CACHE_LIMIT = 256;
const measureCaches = new WeakMap<MannequinTemplate, Map<string, VerticalExtent>>();

function cachedMeasure(template: MannequinTemplate, key: string, measure: () => VerticalExtent): VerticalExtent {
  let cache = measureCaches.get(template);
  if (!cache) {
    cache = new Map();
    measureCaches.set(template, cache);
  }
  const known = cache.get(key);
  if (known) return known;
  const extent = measure();
  if (cache.size >= MEASURE_CACHE_LIMIT) cache.delete(cache.keys().next().value as string);
  cache.set(key, extent);
  return extent;
}

/** One character's own copy of the skinned mannequin, posed and measured on demand. */
export class SkinnedFigure {
  /** Scaled by the body type's figure scale; holds the figure copy. */
  readonly root = new Group();
  private readonly figure: Object3D;
  private readonly rest: Map<Bone, RestPose>;
  private readonly meshes: SkinnedMesh[] = [];
  private readonly tinted: MeshStandardMaterial[] = [];
  private readonly owned: Material[] = [];
  private readonly relative = new Map<Object3D, Matrix4>();
  private skinMatrices = new Float64Array(0);

  constructor(private readonly template: MannequinTemplate) {
    this.figure = cloneWithSkeleton(template.scene);
    const bones: Bone[] = [];
    this.figure.traverse((node) => {
      node.frustumCulled = false;
      if ((node as Bone).isBone) bones.push(node as Bone);
      const mesh = node as SkinnedMesh;
      if (!mesh.isSkinnedMesh) return;
      mesh.castShadow = true;
      mesh.receiveShadow = true;
      const copies = (Array.isArray(mesh.material) ? mesh.material : [mesh.material]).map((material) => material.clone());
      mesh.material = Array.isArray(mesh.material) ? copies : copies[0];
      this.owned.push(...copies);
      for (const copy of copies) if (copy.name !== KEEP_COLOR_MATERIAL) this.tinted.push(copy as MeshStandardMaterial);
      this.meshes.push(mesh);
    });
    this.rest = recordRestPose(bones);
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
   * Poses the copy, stands it on the floor and returns where its name label belongs (null when
   * the figure cannot be measured).
   */
  pose(bodyType: string | undefined, controls: PoseControls | undefined): number | null {
    const profile = bodyTypeProfile(bodyType);
    poseBones(this.rest, profile.id, controls);
    this.figure.position.set(this.figure.position.x, 0, this.figure.position.z);
    const key = `${profile.id}|${JSON.stringify(controls ?? {})}`;
    const atFloor = cachedMeasure(this.template, key, () => this.measure());
    const y = groundSnapHeight((height) => ({ bottom: atFloor.bottom + height, top: atFloor.top + height }));
    this.figure.position.y = y;
    this.root.scale.setScalar(profile.figureScale);
    return measuredLabelHeight(atFloor.top + y, profile.figureScale);
  }

  dispose() {
    this.owned.forEach((material) => material.dispose());
  }

  /** Extent of the posed figure in the frame of `root`, with the figure at its current place. */
  private measure(): VerticalExtent {
    this.relative.clear();
    const walk = (node: Object3D, parent: Matrix4 | null) => {
      node.updateMatrix();
      const matrix = parent ? new Matrix4().multiplyMatrices(parent, node.matrix) : node.matrix.clone();
      this.relative.set(node, matrix);
      for (const child of node.children) walk(child, matrix);
    };
    walk(this.figure, null);

    let extent: VerticalExtent = { bottom: Infinity, top: -Infinity };
    for (const mesh of this.meshes) {
      const samples = this.template.extents.get(mesh.name);
      if (!samples) continue;
      const { bones, boneInverses } = mesh.skeleton;
      if (this.skinMatrices.length < bones.length * 16) this.skinMatrices = new Float64Array(bones.length * 16);
      const product = new Matrix4();
      bones.forEach((bone, i) => {
        product.multiplyMatrices(this.relative.get(bone) ?? bone.matrixWorld, boneInverses[i]);
        this.skinMatrices.set(product.elements, i * 16);
      });
      const part = verticalExtent(samples, this.skinMatrices);
      extent = { bottom: Math.min(extent.bottom, part.bottom), top: Math.max(extent.top, part.top) };
    }
    return extent;
  }
}
