import { describe, expect, it } from 'vitest';
import { BODY_TYPES, bodyTypeProfile, boneScales, SCALED_BONES } from './bodyTypes';
import { BONE_MAPPINGS, poseEuler } from './boneMapping';
import { appliedControlValue, CONTROL_KEYS, POSE_INSPECTOR_GROUPS } from './controls';
import { findPosePreset, POSE_PRESETS } from './presets';

describe('control limits', () => {
  it.each([
    ['chibi', 'leftShoulder.pitch', 90, 58],
    ['chibi', 'leftShoulder.pitch', -90, -58],
    ['child', 'leftKnee.bend', 126, 72],
    ['mannequin', 'leftKnee.bend', 126, 90],
    ['female', 'rightFoot.pitch', -126, -90],
    ['teen', 'head.yaw', 40, 40],
    ['giant', 'torso.roll', 100, 90],
    [undefined, 'body.pitch', 95, 90],
    ['chibi', 'body.offsetY', -0.43, -0.43],
    ['chibi', 'body.offsetY', 120, 120],
    ['mannequin', 'someone.else', 200, 90],
  ])('%s: %s at %s is drawn at %s', (bodyType, key, value, applied) => {
    expect(appliedControlValue({ [key]: value }, key, bodyType)).toBe(applied);
  });

  it('reads an absent or unusable value as 0', () => {
    expect(appliedControlValue({}, 'head.pitch', 'mannequin')).toBe(0);
    expect(appliedControlValue(undefined, 'head.pitch', 'mannequin')).toBe(0);
    expect(appliedControlValue({ 'head.pitch': Number.NaN }, 'head.pitch', 'mannequin')).toBe(0);
  });
});

describe('body types', () => {
  it('lists the eight types in menu order and draws unknown ones as the default', () => {
    expect(BODY_TYPES.map((type) => type.id)).toEqual(['mannequin', 'female', 'broad', 'muscular', 'slim', 'teen', 'child', 'chibi']);
    expect(bodyTypeProfile('child')).toMatchObject({ label: '儿童素体', labelHeight: 1.46, figureScale: 0.72 });
    expect(bodyTypeProfile('robot')).toBe(bodyTypeProfile('mannequin'));
    expect(bodyTypeProfile(undefined).label).toBe('男性素体');
  });

  it.each([
    ['mannequin', 'Bip001_Pelvis_03', [1, 1.02, 1.02]],
    ['mannequin', 'Bip001_Spine1_05', [1, 1.02, 1.02]],
    ['mannequin', 'Bip001_Head_055', [1, 1, 1]],
    ['female', 'Bip001_Spine1_05', [0.98, 1, 1]],
    ['female', 'Bip001_R_Clavicle_031', [0.92, 1, 1]],
    ['female', 'Bip001_L_Clavicle_07', [0.92, 1, 1]],
    ['teen', 'Bip001_Spine1_05', [0.96, 0.94, 0.94]],
    ['broad', 'Bip001_Spine_04', [1, 1, 1]],
    ['child', 'Bip001_Spine1_05', [0.84, 0.86, 0.86]],
    ['slim', 'Bip001_Head_055', [1, 1, 1]],
    ['chibi', 'Bip001_R_Foot_063', [1.06, 0.82, 1.16]],
    ['chibi', 'Bip001_L_Hand_010', [1.45, 1, 1]],
    ['chibi', 'Bip001_Neck_06', [0.72, 0.76, 0.76]],
    ['alien', 'Bip001_Pelvis_03', [1, 1.02, 1.02]],
  ])('%s scales %s by %j', (bodyType, bone, scale) => {
    const scales = boneScales(bodyType) as Record<string, readonly number[]>;
    expect(scales[bone]).toEqual(scale);
    expect(Object.keys(scales)).toHaveLength(SCALED_BONES.length);
  });
});

describe('control to bone mapping', () => {
  const DEG = Math.PI / 180;
  // key → bone, axis, sign
  const TABLE: [string, string, number, number][] = [
    ['body.yaw', 'Bip001_Pelvis_03', 0, 1], ['body.roll', 'Bip001_Pelvis_03', 1, 1], ['body.pitch', 'Bip001_Pelvis_03', 2, -1],
    ['torso.yaw', 'Bip001_Spine1_05', 0, 1], ['torso.roll', 'Bip001_Spine1_05', 1, 1], ['torso.pitch', 'Bip001_Spine1_05', 2, -1],
    ['head.yaw', 'Bip001_Head_055', 0, 1], ['head.roll', 'Bip001_Head_055', 1, 1], ['head.pitch', 'Bip001_Head_055', 2, 1],
    ['leftShoulder.twist', 'Bip001_L_UpperArm_08', 0, 1], ['leftShoulder.spread', 'Bip001_L_UpperArm_08', 1, 1],
    ['leftShoulder.pitch', 'Bip001_L_UpperArm_08', 2, -1],
    ['rightShoulder.twist', 'Bip001_R_UpperArm_032', 0, 1], ['rightShoulder.spread', 'Bip001_R_UpperArm_032', 1, 1],
    ['rightShoulder.pitch', 'Bip001_R_UpperArm_032', 2, -1],
    ['leftElbow.bend', 'Bip001_L_Forearm_09', 2, -1], ['rightElbow.bend', 'Bip001_R_Forearm_033', 2, -1],
    ['leftHand.twist', 'Bip001_L_Hand_010', 0, 1], ['leftHand.roll', 'Bip001_L_Hand_010', 1, 1], ['leftHand.pitch', 'Bip001_L_Hand_010', 2, 1],
    ['rightHand.twist', 'Bip001_R_Hand_034', 0, 1], ['rightHand.roll', 'Bip001_R_Hand_034', 1, 1], ['rightHand.pitch', 'Bip001_R_Hand_034', 2, 1],
    ['leftHip.twist', 'Bip001_L_Thigh_057', 0, 1], ['leftHip.spread', 'Bip001_L_Thigh_057', 1, -1], ['leftHip.pitch', 'Bip001_L_Thigh_057', 2, 1],
    ['rightHip.twist', 'Bip001_R_Thigh_061', 0, 1], ['rightHip.spread', 'Bip001_R_Thigh_061', 1, -1], ['rightHip.pitch', 'Bip001_R_Thigh_061', 2, 1],
    ['leftKnee.bend', 'Bip001_L_Calf_058', 2, -1], ['rightKnee.bend', 'Bip001_R_Calf_062', 2, -1],
    ['leftFoot.twist', 'Bip001_L_Foot_059', 0, 1], ['leftFoot.roll', 'Bip001_L_Foot_059', 1, 1], ['leftFoot.pitch', 'Bip001_L_Foot_059', 2, 1],
    ['rightFoot.twist', 'Bip001_R_Foot_063', 0, 1], ['rightFoot.roll', 'Bip001_R_Foot_063', 1, 1], ['rightFoot.pitch', 'Bip001_R_Foot_063', 2, 1],
  ];

  it.each(TABLE)('%s turns %s about axis %i with sign %i, and nothing else', (key, bone, axis, sign) => {
    for (const mapping of BONE_MAPPINGS) {
      const turned = poseEuler(mapping, { [key]: 30 }, 'mannequin');
      const expected = [0, 0, 0];
      if (mapping.bone === bone) expected[axis] = sign * 30 * DEG;
      turned.forEach((angle, i) => expect(angle).toBeCloseTo(expected[i], 12));
    }
  });

  it('covers every control except the vertical offset', () => {
    expect(TABLE.map(([key]) => key).sort()).toEqual(CONTROL_KEYS.filter((key) => key !== 'body.offsetY').sort());
  });

  it('turns by the clamped value', () => {
    const knee = BONE_MAPPINGS.find((mapping) => mapping.bone === 'Bip001_L_Calf_058')!;
    expect(poseEuler(knee, { 'leftKnee.bend': 126 }, 'child')[2]).toBeCloseTo(-72 * DEG, 12);
  });
});

describe('pose presets', () => {
  it('has the twenty presets in grid order', () => {
    expect(POSE_PRESETS.map((preset) => `${preset.id} ${preset.label}`)).toEqual([
      'stand 站立', 't-pose T型', 'walk 行走', 'run 跑步', 'sit 坐姿', 'crouch 蹲下', 'kneel-one 单膝跪', 'kneel-two 双膝跪',
      'hands-on-hips 叉腰', 'lean 倚靠', 'bow 鞠躬', 'think 思考', 'fight 格斗', 'kick 踢球', 'throw 投掷', 'push 推进',
      'wave 招手', 'reach 伸手', 'cross-arms 抱臂', 'phone 看手机',
    ]);
  });

  it('uses only controls the rig knows', () => {
    const unknown = POSE_PRESETS.flatMap((preset) => Object.keys(preset.controls).filter((key) => !CONTROL_KEYS.includes(key)));
    expect(unknown).toEqual([]);
  });

  it.each([
    ['stand', {}],
    ['kneel-two', { 'leftKnee.bend': 126, 'rightKnee.bend': 126, 'body.offsetY': -0.4, 'leftFoot.pitch': -20 }],
    ['crouch', { 'body.offsetY': -0.43, 'leftHip.pitch': 92, 'rightElbow.bend': 76 }],
    ['hands-on-hips', { 'leftShoulder.twist': 80, 'rightShoulder.twist': -80, 'leftHand.roll': -35, 'rightHand.roll': 35 }],
    ['push', { 'body.yaw': 38, 'leftShoulder.pitch': 92, 'rightFoot.roll': 8 }],
    ['phone', { 'head.pitch': 18, 'rightHand.twist': 60 }],
  ])('%s holds %j', (id, values) => {
    const preset = findPosePreset(id)!;
    if (Object.keys(values).length === 0) expect(preset.controls).toEqual({});
    expect(preset.controls).toMatchObject(values);
  });

  it('counts the stored keys of the longer presets', () => {
    expect(Object.keys(findPosePreset('throw')!.controls)).toHaveLength(24);
    expect(Object.keys(findPosePreset('push')!.controls)).toHaveLength(23);
    expect(Object.keys(findPosePreset('fight')!.controls)).toHaveLength(18);
  });
});

describe('pose inspector groups', () => {
  it('offers sliders for all but the hands, feet and vertical offset', () => {
    const shown = POSE_INSPECTOR_GROUPS.flatMap((group) => group.controls.map((control) => control.key));
    const hidden = CONTROL_KEYS.filter((key) => !shown.includes(key));
    expect(hidden.every((key) => /^(left|right)(Hand|Foot)\.|^body\.offsetY$/.test(key))).toBe(true);
    expect(hidden).toHaveLength(13);
    expect(POSE_INSPECTOR_GROUPS.map((group) => group.title)).toEqual([
      '身体', '躯干', '头部', '左肩', '右肩', '左肘', '右肘', '左髋', '右髋', '左膝', '右膝',
    ]);
  });
});
