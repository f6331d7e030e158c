import { beforeAll, describe, expect, it } from 'vitest';
import { Box3, Vector3 } from 'three';
import { PNG } from 'pngjs';
import { buildModelBytes } from './model.mjs';
import { parseModelInNode } from './nodeLoader.mjs';

const POSED_BONES = [
  'Bip001_Head_055', 'Bip001_Neck_06', 'Bip001_Pelvis_03', 'Bip001_Spine_04', 'Bip001_Spine1_05',
  'Bip001_L_Clavicle_07', 'Bip001_R_Clavicle_031', 'Bip001_L_UpperArm_08', 'Bip001_R_UpperArm_032',
  'Bip001_L_Forearm_09', 'Bip001_R_Forearm_033', 'Bip001_L_Hand_010', 'Bip001_R_Hand_034',
  'Bip001_L_Thigh_057', 'Bip001_R_Thigh_061', 'Bip001_L_Calf_058', 'Bip001_R_Calf_062',
  'Bip001_L_Foot_059', 'Bip001_R_Foot_063',
];

let bytes;
let gltf;
let meshes;
beforeAll(async () => {
  bytes = await buildModelBytes();
  gltf = await parseModelInNode(bytes);
  meshes = [];
  gltf.scene.traverse((node) => node.isMesh && meshes.push(node));
});

describe('the generated mannequin model', () => {
  it('holds exactly one skinned mesh', () => {
    expect(meshes).toHaveLength(1);
    expect(meshes[0].isSkinnedMesh).toBe(true);
  });

  it('names every posed bone and keeps the biped hierarchy', () => {
    const bones = new Map(meshes[0].skeleton.bones.map((bone) => [bone.name, bone]));
    for (const name of POSED_BONES) expect(bones.has(name), name).toBe(true);
    const parent = (name) => bones.get(name).parent.name;
    expect(parent('Bip001_Spine_04')).toBe('Bip001_Pelvis_03');
    expect(parent('Bip001_Spine1_05')).toBe('Bip001_Spine_04');
    expect(parent('Bip001_Head_055')).toBe('Bip001_Neck_06');
    expect(parent('Bip001_L_UpperArm_08')).toBe('Bip001_L_Clavicle_07');
    expect(parent('Bip001_R_Forearm_033')).toBe('Bip001_R_UpperArm_032');
    expect(parent('Bip001_L_Thigh_057')).toBe('Bip001_Pelvis_03');
    expect(parent('Bip001_R_Foot_063')).toBe('Bip001_R_Calf_062');
  });

  it('keeps the skeleton in its own Z-up unit of 0.0254 below the bone root', () => {
    const pelvis = meshes[0].skeleton.getBoneByName('Bip001_Pelvis_03');
    const root = pelvis.parent;
    expect(root.scale.toArray().map((v) => v.toFixed(6))).toEqual(['0.025400', '0.025400', '0.025400']);
    pelvis.updateWorldMatrix(true, false);
    const world = new Vector3().setFromMatrixPosition(pelvis.matrixWorld);
    expect(pelvis.position.z * 0.0254).toBeCloseTo(world.y, 6);
    expect(Math.abs(pelvis.position.x) + Math.abs(pelvis.position.y)).toBeLessThan(1e-6);
  });

  it('stands about 1.82 units tall on the floor', () => {
    const box = new Box3().setFromObject(gltf.scene, true);
    expect(box.max.y - box.min.y).toBeGreaterThan(1.8);
    expect(box.max.y - box.min.y).toBeLessThan(1.84);
    expect(Math.abs(box.min.y)).toBeLessThan(0.01);
  });

  it('weights every vertex fully to real joints', () => {
    const geometry = meshes[0].geometry;
    const index = geometry.getAttribute('skinIndex');
    const weight = geometry.getAttribute('skinWeight');
    const joints = meshes[0].skeleton.bones.length;
    let worst = 0;
    let strayJoints = 0;
    for (let v = 0; v < weight.count; v += 1) {
      let sum = 0;
      for (let k = 0; k < 4; k += 1) {
        const amount = weight.getComponent(v, k);
        if (amount > 0 && index.getComponent(v, k) >= joints) strayJoints += 1;
        sum += amount;
      }
      worst = Math.max(worst, Math.abs(sum - 1));
    }
    expect(strayJoints).toBe(0);
    expect(worst).toBeLessThan(1e-3);
  });

  it('has one double-sided material with a decodable base-colour picture', () => {
    const material = meshes[0].material;
    expect(Array.isArray(material)).toBe(false);
    expect(material.side).toBe(2);
    expect(material.map?.image.width).toBeGreaterThan(0);
    const json = JSON.parse(new TextDecoder().decode(bytes.subarray(20, 20 + new DataView(bytes.buffer, bytes.byteOffset).getUint32(12, true))));
    expect(json.materials).toHaveLength(1);
    expect(json.images.map((image) => image.mimeType)).toEqual(['image/png']);
  });

  it('comes out byte for byte the same every time', async () => {
    const again = await buildModelBytes();
    expect(Buffer.from(again).equals(Buffer.from(bytes))).toBe(true);
  });
});
