import {
  CapsuleGeometry, CylinderGeometry, Group, Mesh, MeshStandardMaterial, SphereGeometry, TorusGeometry,
  type BufferGeometry, type Object3D,
} from 'three';
import type { Vec3 } from '../../core/rig/bodyTypes';
import { bodyTypeProfile } from '../../core/rig/bodyTypes';
import type { PoseControls } from '../../core/rig/controls';
import { LABEL_CLEARANCE } from './figureExtent';
import { proceduralLayout, proceduralProportions, type ProceduralProportions } from './proceduralProportions';
import { proceduralPose, type ProceduralPose } from './proceduralPose';

const DETAIL_COLOR = '#070A0F';

type Movable = keyof ProceduralPose;

// A skinned limb turns by twist (about the limb), then spread, then pitch; the same order here
// makes combined controls (arms crossed, a throw) end up where they do on the skinned figure.
const LIMB_PIVOTS = new Set<Movable>(['leftArm', 'rightArm', 'leftLeg', 'rightLeg']);
const LIMB_ROTATION_ORDER = 'YZX';

function named<T extends Object3D>(name: string, node: T): T {
  node.name = name;
  return node;
}

/**
 * The mannequin built from capsules, spheres, tori and a cylinder, shown when the skinned model
 * cannot be. It is sized so that it stands on the floor and reaches as high as the skinned
 * figure of its body type, and it turns about the hips.
 */
export class ProceduralFigure {
  readonly root = new Group();
  readonly bodyType: string;
  private readonly surface: MeshStandardMaterial;
  private readonly detail: MeshStandardMaterial;
  private readonly geometries: BufferGeometry[] = [];
  private readonly parts = new Map<Movable, Object3D>();

  constructor(bodyType: string | undefined, color: string) {
    this.bodyType = bodyTypeProfile(bodyType).id;
    this.surface = new MeshStandardMaterial({ color, metalness: 0.04, roughness: 0.74 });
    this.detail = new MeshStandardMaterial({ color: DETAIL_COLOR, metalness: 0.02, roughness: 0.82 });
    this.build(proceduralProportions(this.bodyType));
  }

  setColor(color: string) {
    this.surface.color.set(color);
  }

  pose(controls: PoseControls | undefined) {
    const pose = proceduralPose(controls, this.bodyType);
    for (const [name, part] of this.parts) {
      const [x, y, z] = pose[name] as Vec3;
      part.rotation.set(x, y, z, LIMB_PIVOTS.has(name) ? LIMB_ROTATION_ORDER : 'XYZ');
    }
  }

  dispose() {
    this.geometries.forEach((geometry) => geometry.dispose());
    this.surface.dispose();
    this.detail.dispose();
  }

  private mesh(geometry: BufferGeometry, material: MeshStandardMaterial, at: Vec3, scale: Vec3 = [1, 1, 1]) {
    this.geometries.push(geometry);
    const mesh = new Mesh(geometry, material);
    mesh.position.set(...at);
    mesh.scale.set(...scale);
    mesh.castShadow = true;
    mesh.receiveShadow = true;
    return mesh;
  }

  private pivot(name: Movable, parent: Object3D, at: Vec3) {
    const group = new Group();
    group.name = name;
    group.position.set(...at);
    parent.add(group);
    this.parts.set(name, group);
    return group;
  }

  private build(p: ProceduralProportions) {
    const layout = proceduralLayout(p);
    const joint = (radius: number) => new SphereGeometry(radius * p.jointRadiusScale, 20, 14);
    const capsule = (radius: number, length: number) => new CapsuleGeometry(radius, length, 6, 16);
    const { surface, detail } = this;

    // Everything hangs from the hips, so the body turns about them.
    const hipY = p.hipY;
    const body = this.pivot('body', this.root, [0, hipY, 0]);
    const upper = this.pivot('upperBody', body, [0, 0, 0]);
    const y = (height: number) => height - hipY;

    upper.add(this.mesh(new SphereGeometry(p.pelvisRadius, 24, 16), surface, [0, 0, 0], p.pelvisScale));
    upper.add(this.mesh(capsule(p.torsoLowerRadius, p.torsoLowerHeight), surface, [0, y(layout.abdomenY), 0], p.torsoLowerScale));
    upper.add(this.mesh(capsule(p.torsoUpperRadius, p.torsoUpperHeight), surface, [0, y(layout.chestY), 0], p.torsoUpperScale));
    const waistY = y(layout.abdomenY + 0.5 * p.torsoLowerHeight);
    const waist = this.mesh(new TorusGeometry(p.torsoLowerRadius * p.torsoLowerScale[0], 0.008, 8, 40), detail, [0, waistY, 0]);
    waist.rotation.x = Math.PI / 2;
    waist.scale.set(1, p.torsoLowerScale[2] / p.torsoLowerScale[0], 1);
    upper.add(waist);
    upper.add(this.mesh(new CylinderGeometry(p.neckRadius, p.neckRadius, p.neckHeight, 20), surface, [0, y(layout.neckY), 0]));

    const head = this.pivot('head', upper, [0, y(layout.neckY + 0.5 * p.neckHeight), 0]);
    const h = layout.headY - (layout.neckY + 0.5 * p.neckHeight);
    head.add(named('headShape', this.mesh(new SphereGeometry(p.headRadius, 32, 24), surface, [0, h, 0], p.headScale)));
    const eyeX = 0.32 * p.headRadius * p.headScale[0];
    for (const side of [-1, 1]) {
      head.add(this.mesh(new SphereGeometry(p.eyeRadius, 12, 8), detail, [side * eyeX, h + 0.12 * p.headRadius, p.faceOffsetZ]));
    }
    const feature = p.headRadius * 0.25;
    head.add(this.mesh(new SphereGeometry(feature, 16, 12), surface, [0, h - 0.1 * p.headRadius, p.faceOffsetZ], p.noseScale));
    head.add(this.mesh(new SphereGeometry(feature, 16, 12), detail, [0, h - 0.42 * p.headRadius, p.faceOffsetZ - 0.02], p.mouthScale));

    for (const [side, sign] of [['left', 1], ['right', -1]] as const) {
      upper.add(this.mesh(joint(p.shoulderRadius), surface, [sign * layout.shoulderJoint.x, y(layout.shoulderJoint.y), 0]));
      const arm = this.pivot(`${side}Arm`, upper, [sign * layout.armPivot.x, y(layout.armPivot.y), 0]);
      arm.add(this.mesh(capsule(p.upperArmRadius, p.upperArmLength), surface, [0, -(p.upperArmRadius + p.upperArmLength / 2), 0]));
      const elbow = this.pivot(`${side}Elbow`, arm, [0, -layout.elbowDrop, 0]);
      elbow.add(this.mesh(joint(p.elbowRadius), surface, [0, 0, 0]));
      elbow.add(this.mesh(capsule(p.forearmRadius, p.forearmLength), surface, [0, -(p.forearmRadius + p.forearmLength / 2), 0]));
      elbow.add(named(`${side}Wrist`, this.mesh(joint(p.wristRadius), surface, [0, -layout.wristDrop, 0])));
      elbow.add(this.mesh(new SphereGeometry(p.handRadius, 16, 12), surface, [0, -layout.wristDrop - layout.handDrop, 0.02], p.handScale));

      body.add(this.mesh(joint(1.08 * p.thighRadius), surface, [sign * layout.hipJoint.x, y(layout.hipJoint.y), 0]));
      const leg = this.pivot(`${side}Leg`, body, [sign * layout.legPivot.x, y(layout.legPivot.y), 0]);
      leg.add(this.mesh(capsule(p.thighRadius, p.thighLength), surface, [0, -(p.thighRadius + p.thighLength / 2), 0]));
      const knee = this.pivot(`${side}Knee`, leg, [0, -layout.kneeDrop, 0]);
      knee.add(this.mesh(joint(p.kneeRadius), surface, [0, 0, 0]));
      knee.add(this.mesh(capsule(p.calfRadius, p.calfLength), surface, [0, -(p.calfRadius + p.calfLength / 2), 0]));
      knee.add(named(`${side}Ankle`, this.mesh(joint(p.ankleRadius), surface, [0, -layout.ankleDrop, 0])));
      const footY = -layout.ankleDrop - layout.footDrop;
      knee.add(this.mesh(new SphereGeometry(p.footRadius, 16, 12), surface, [0, footY, layout.footForward], p.footScale));
    }

    // Stand on the floor, as tall as the skinned figure of this body type.
    const height = bodyTypeProfile(this.bodyType).labelHeight - LABEL_CLEARANCE;
    const fit = height / (layout.top - layout.bottom);
    this.root.scale.setScalar(fit);
    this.root.position.y = -layout.bottom * fit;
  }
}
