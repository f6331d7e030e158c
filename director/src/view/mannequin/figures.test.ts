import { beforeAll, describe, expect, it, vi } from 'vitest';
import { Box3, Vector3, type Object3D, type SkinnedMesh } from 'three';
import { buildModelBytes } from '../../../../tools/mannequin/model.mjs';
import { parseModelInNode } from '../../../../tools/mannequin/nodeLoader.mjs';
import type { PoseControls } from '../../core/rig/controls';
import { BODY_TYPES, bodyTypeProfile } from '../../core/rig/bodyTypes';
import { interpolatePose } from '../../core/rig/poseEvaluation';
import { findPosePreset, POSE_PRESETS } from '../../core/rig/presets';
import { CharacterFigure } from './characterFigure';
import { templateFromScene, type MannequinTemplate } from './mannequinModel';
import { ProceduralFigure } from './proceduralFigure';
import { SkinnedFigure } from './skinnedFigure';

let template: MannequinTemplate;
beforeAll(async () => {
  const gltf = await parseModelInNode(await buildModelBytes());
  template = templateFromScene(gltf.scene);
}, 30_000);

// Landmarks on either figure: the skinned one by its bones, the shape-built one by its parts.
const SKINNED_POINTS: Record<string, string> = {
  leftWrist: 'Bip001_L_Hand_010',
  rightWrist: 'Bip001_R_Hand_034',
  leftAnkle: 'Bip001_L_Foot_059',
  head: 'Bip001_HeadNub_056',
};
const SHAPE_POINTS: Record<string, string> = {
  leftWrist: 'leftWrist',
  rightWrist: 'rightWrist',
  leftAnkle: 'leftAnkle',
  head: 'headShape',
};

interface Posable {
  root: Object3D;
  pose(controls: PoseControls): void;
  point(name: string): Vector3;
}

/** Where a bone of a skinned figure is drawn: its skeleton may be shared, so it is placed through the mesh. */
function drawnBone(root: Object3D, name: string): Vector3 {
  root.updateMatrixWorld(true);
  let mesh: SkinnedMesh | undefined;
  root.traverse((node) => {
    if ((node as SkinnedMesh).isSkinnedMesh) mesh = node as SkinnedMesh;
  });
  const bone = mesh!.skeleton.getBoneByName(name)!;
  return new Vector3().setFromMatrixPosition(bone.matrixWorld).applyMatrix4(mesh!.bindMatrixInverse).applyMatrix4(mesh!.matrixWorld);
}

function skinned(): Posable {
  const figure = new SkinnedFigure(template);
  return {
    root: figure.root,
    pose: (controls) => figure.pose('mannequin', controls),
    point: (name) => drawnBone(figure.root, SKINNED_POINTS[name]),
  };
}

function shapeBuilt(): Posable {
  const figure = new ProceduralFigure('mannequin', '#4F8EF7');
  return {
    root: figure.root,
    pose: (controls) => figure.pose(controls),
    point: (name) => {
      figure.root.updateMatrixWorld(true);
      return figure.root.getObjectByName(SHAPE_POINTS[name])!.getWorldPosition(new Vector3());
    },
  };
}

describe.each([
  ['skinned', skinned],
  ['shape-built', shapeBuilt],
])('the %s mannequin bends the way the controls say', (_, make) => {
  // controls, landmark, axis, sign of the move compared with the same figure without the last control
  const TABLE: [string, PoseControls, string, 'x' | 'y' | 'z', 1 | -1][] = [
    ['a shoulder pitch swings the arm forward', { 'leftShoulder.pitch': 60 }, 'leftWrist', 'z', 1],
    ['a negative left spread lifts the arm out', { 'leftShoulder.spread': -60 }, 'leftWrist', 'x', 1],
    ['a negative left spread lifts the arm up', { 'leftShoulder.spread': -60 }, 'leftWrist', 'y', 1],
    ['a positive right spread lifts the arm out', { 'rightShoulder.spread': 60 }, 'rightWrist', 'x', -1],
    ['an elbow bend brings the hand forward', { 'leftElbow.bend': 80 }, 'leftWrist', 'z', 1],
    ['an elbow bend brings the hand up', { 'leftElbow.bend': 80 }, 'leftWrist', 'y', 1],
    ['a hip pitch swings the leg forward', { 'leftHip.pitch': 60 }, 'leftAnkle', 'z', 1],
    ['a knee bend swings the foot back', { 'leftKnee.bend': 70 }, 'leftAnkle', 'z', -1],
    ['a negative left hip spread swings the leg out', { 'leftHip.spread': -30 }, 'leftAnkle', 'x', 1],
    ['a negative body pitch leans forward', { 'body.pitch': -30 }, 'head', 'z', 1],
    ['a negative torso pitch leans forward', { 'torso.pitch': -30 }, 'head', 'z', 1],
    ['a head pitch nods forward', { 'head.pitch': 30 }, 'head', 'z', 1],
    ['a body roll tilts to the right', { 'body.roll': 20 }, 'head', 'x', -1],
    ['a body yaw turns the left side back', { 'body.yaw': 60 }, 'leftWrist', 'z', -1],
  ];

  it.each(TABLE)('%s', (_, controls, landmark, axis, sign) => {
    const figure = make();
    figure.pose({});
    const before = figure.point(landmark)[axis];
    figure.pose(controls);
    const moved = figure.point(landmark)[axis] - before;
    expect(Math.sign(moved)).toBe(sign);
    expect(Math.abs(moved)).toBeGreaterThan(0.02);
  });

  it('turns the elbow’s bend inward with a positive left shoulder twist', () => {
    const figure = make();
    figure.pose({ 'leftElbow.bend': 80 });
    const straight = figure.point('leftWrist').x;
    figure.pose({ 'leftElbow.bend': 80, 'leftShoulder.twist': 70 });
    expect(figure.point('leftWrist').x).toBeLessThan(straight - 0.05);
  });
});

/** The posed figure's exact extent, every vertex skinned, in the character's frame. */
const exactBox = (root: Object3D) => {
  root.updateMatrixWorld(true);
  return new Box3().setFromObject(root, true);
};

describe('the skinned mannequin on the floor', () => {
  it.each(POSE_PRESETS.map((preset) => [preset.id]))('%s rests its lowest point on the floor and is measured closely', (id) => {
    const figure = new SkinnedFigure(template);
    const label = figure.pose('mannequin', findPosePreset(id)!.controls);
    const box = exactBox(figure.root);
    expect(Math.abs(box.min.y)).toBeLessThan(0.012);
    expect(label).not.toBeNull();
    expect(Math.abs(label! - (box.max.y + 0.18))).toBeLessThan(0.012);
  });

  it.each([
    ['mannequin', 1.825],
    ['child', 1.46],
    ['chibi', 1.18],
  ])('scales a %s figure and labels it over its measured top', (bodyType, tallest) => {
    const figure = new SkinnedFigure(template);
    const label = figure.pose(bodyType, {});
    const box = exactBox(figure.root);
    expect(figure.root.scale.x).toBe(bodyTypeProfile(bodyType).figureScale);
    expect(box.max.y).toBeLessThan(tallest);
    expect(label).toBeCloseTo(box.max.y + 0.18, 1);
  });

  it('moves the pelvis down by the vertical offset in scene units, the snap then moving the whole figure', () => {
    const figure = new SkinnedFigure(template);
    const pelvisAboveFigure = () => drawnBone(figure.root, 'Bip001_Pelvis_03').y - figure.root.children[0].position.y;
    figure.pose('mannequin', {});
    const rest = pelvisAboveFigure();
    figure.pose('mannequin', findPosePreset('crouch')!.controls);
    expect(pelvisAboveFigure()).toBeCloseTo(rest - 0.43, 6);
    expect(Math.abs(exactBox(figure.root).min.y)).toBeLessThan(0.012);
  });

  it('tints every material copy of its own and leaves the shared model alone', () => {
    const figure = new SkinnedFigure(template);
    figure.setColor('#E0524D');
    const materials: { color: { getHexString(): string }; roughness: number }[] = [];
    figure.root.traverse((node) => {
      const mesh = node as unknown as { isSkinnedMesh?: boolean; material: (typeof materials)[number] };
      if (mesh.isSkinnedMesh) materials.push(mesh.material);
    });
    expect(materials.map((m) => [m.color.getHexString(), m.roughness])).toEqual([['e0524d', 0.68]]);
    template.scene.traverse((node) => {
      const mesh = node as unknown as { isSkinnedMesh?: boolean; material: (typeof materials)[number] };
      if (mesh.isSkinnedMesh) expect(mesh.material.color.getHexString()).toBe('ffffff');
    });
  });
});

describe('a character’s figure', () => {
  const look = { bodyType: 'child', color: '#4F8EF7', controls: {} };

  it('draws nothing and labels at the table height while the model loads', () => {
    const figure = new CharacterFigure(look, () => {}, new Promise(() => {}));
    expect(figure.loading).toBe(true);
    expect(figure.group.children).toHaveLength(0);
    expect(figure.labelHeight).toBe(1.46);
  });

  it('falls back to the shape-built mannequin when the model cannot be loaded', async () => {
    const changed = vi.fn();
    const figure = new CharacterFigure(look, changed, Promise.reject(new Error('404')));
    await vi.waitFor(() => expect(changed).toHaveBeenCalled());
    expect(figure.isProcedural).toBe(true);
    expect(figure.group.children).toHaveLength(1);
    expect(figure.labelHeight).toBe(1.46);
  });

  it('falls back when posing fails', async () => {
    const broken = vi.spyOn(SkinnedFigure.prototype, 'pose').mockImplementation(() => {
      throw new Error('bad skeleton');
    });
    const figure = new CharacterFigure(look, () => {}, Promise.resolve(template));
    await vi.waitFor(() => expect(figure.loading).toBe(false));
    broken.mockRestore();
    expect(figure.isProcedural).toBe(true);
  });

  it('measures its label once loaded, and re-poses only when the pose or body type changes', async () => {
    const pose = vi.spyOn(SkinnedFigure.prototype, 'pose');
    const tint = vi.spyOn(SkinnedFigure.prototype, 'setColor');
    const figure = new CharacterFigure(look, () => {}, Promise.resolve(template));
    await vi.waitFor(() => expect(figure.loading).toBe(false));
    expect(figure.isProcedural).toBe(false);
    expect(figure.labelHeight).not.toBe(1.46);
    expect(pose).toHaveBeenCalledTimes(1);

    figure.update({ ...look, controls: {} });
    figure.update({ ...look, color: '#E0524D' });
    expect(pose).toHaveBeenCalledTimes(1);
    expect(tint).toHaveBeenCalledTimes(2);

    figure.update({ ...look, color: '#E0524D', controls: { 'leftKnee.bend': 30 } });
    figure.update({ ...look, color: '#E0524D', bodyType: 'chibi', controls: { 'leftKnee.bend': 30 } });
    expect(pose).toHaveBeenCalledTimes(3);
    pose.mockRestore();
    tint.mockRestore();
  });
});

describe('skinned figures sharing posed skeletons', () => {
  const skeletonOf = (figure: SkinnedFigure) => {
    let found: SkinnedMesh | undefined;
    figure.root.traverse((node) => {
      if ((node as SkinnedMesh).isSkinnedMesh) found = node as SkinnedMesh;
    });
    return found!.skeleton;
  };
  const wave = findPosePreset('wave')!.controls;
  const run = findPosePreset('run')!.controls;

  it('draws figures of one pose with one skeleton, and re-posing one leaves the others as they were', () => {
    const [a, b, c] = [0, 1, 2].map(() => new SkinnedFigure(template));
    for (const figure of [a, b, c]) figure.pose('mannequin', { ...wave });
    expect(new Set([a, b, c].map(skeletonOf)).size).toBe(1);
    const wrist = drawnBone(b.root, 'Bip001_R_Hand_034');

    a.pose('mannequin', run);
    expect(skeletonOf(a)).not.toBe(skeletonOf(b));
    expect(drawnBone(b.root, 'Bip001_R_Hand_034').distanceTo(wrist)).toBeLessThan(1e-9);
    expect(drawnBone(a.root, 'Bip001_R_Hand_034').distanceTo(wrist)).toBeGreaterThan(0.1);

    // Another body type is another skeleton, even in the same pose.
    c.pose('child', { ...wave });
    expect(skeletonOf(c)).not.toBe(skeletonOf(b));
    [a, b, c].forEach((figure) => figure.dispose());
  });

  it('steps a crowd through an animation without building a skeleton per step', () => {
    const crowd = [0, 1, 2, 3].map(() => new SkinnedFigure(template));
    const used = new Set<unknown>();
    for (let step = 0; step <= 10; step += 1) {
      const controls = interpolatePose(wave, run, step / 10);
      for (const member of crowd) {
        member.pose('mannequin', controls);
        used.add(skeletonOf(member));
      }
      expect(new Set(crowd.map(skeletonOf)).size).toBe(1);
    }
    expect(used.size).toBeLessThanOrEqual(2);
    crowd.forEach((member) => member.dispose());
  });

  it.each(BODY_TYPES.map((type) => [type.id]))('keeps every preset of a %s figure inside its mesh’s bounding sphere', (bodyType) => {
    const figure = new SkinnedFigure(template);
    let mesh: SkinnedMesh | undefined;
    figure.root.traverse((node) => {
      if ((node as SkinnedMesh).isSkinnedMesh) mesh = node as SkinnedMesh;
    });
    const vertex = new Vector3();
    for (const preset of POSE_PRESETS) {
      figure.pose(bodyType, preset.controls);
      let farthest = 0;
      for (let i = 0; i < mesh!.geometry.getAttribute('position').count; i += 1) {
        farthest = Math.max(farthest, mesh!.getVertexPosition(i, vertex).distanceTo(mesh!.boundingSphere!.center));
      }
      expect(farthest, preset.id).toBeLessThan(mesh!.boundingSphere!.radius);
    }
    figure.dispose();
  });
});
