export type Vec3 = readonly [number, number, number];

export interface BodyTypeProfile {
  id: string;
  label: string;
  /** Height of the name label above the character's origin until the figure has been measured. */
  labelHeight: number;
  /** Uniform scale of the skinned figure. */
  figureScale: number;
}

/** In menu order. */
export const BODY_TYPES: readonly BodyTypeProfile[] = [
  { id: 'mannequin', label: '男性素体', labelHeight: 2.04, figureScale: 1 },
  { id: 'female', label: '女性素体', labelHeight: 1.98, figureScale: 1 },
  { id: 'broad', label: '宽厚素体', labelHeight: 2.08, figureScale: 1 },
  { id: 'muscular', label: '健壮素体', labelHeight: 2.08, figureScale: 1 },
  { id: 'slim', label: '纤细素体', labelHeight: 1.98, figureScale: 1 },
  { id: 'teen', label: '少年素体', labelHeight: 1.78, figureScale: 0.88 },
  { id: 'child', label: '儿童素体', labelHeight: 1.46, figureScale: 0.72 },
  { id: 'chibi', label: '二头身', labelHeight: 1.18, figureScale: 0.56 },
];

const DEFAULT_BODY_TYPE = BODY_TYPES[0];

/** The profile of a body type; anything outside the table is drawn as "mannequin". */
export function bodyTypeProfile(bodyType: string | undefined): BodyTypeProfile {
  return BODY_TYPES.find((profile) => profile.id === bodyType) ?? DEFAULT_BODY_TYPE;
}

/** The bones whose scale follows the body type (x runs along the bone). */
export const SCALED_BONES = [
  'Bip001_Head_055', 'Bip001_Neck_06', 'Bip001_Pelvis_03', 'Bip001_Spine_04', 'Bip001_Spine1_05',
  'Bip001_L_Clavicle_07', 'Bip001_R_Clavicle_031', 'Bip001_L_UpperArm_08', 'Bip001_R_UpperArm_032',
  'Bip001_L_Forearm_09', 'Bip001_R_Forearm_033', 'Bip001_L_Hand_010', 'Bip001_R_Hand_034',
  'Bip001_L_Thigh_057', 'Bip001_R_Thigh_061', 'Bip001_L_Calf_058', 'Bip001_R_Calf_062',
  'Bip001_L_Foot_059', 'Bip001_R_Foot_063',
] as const;

export type ScaledBone = (typeof SCALED_BONES)[number];

// Overrides by short name; "L/R" entries apply to both sides.
type Overrides = Readonly<Record<string, Vec3>>;

const OVERRIDES: Readonly<Record<string, Overrides>> = {
  mannequin: { Pelvis_03: [1, 1.02, 1.02], Spine1_05: [1, 1.02, 1.02] },
  female: {
    Pelvis_03: [1, 1.04, 1.04], Spine_04: [0.98, 0.9, 0.94], Spine1_05: [0.98, 1, 1], Clavicle: [0.92, 1, 1],
    UpperArm: [0.9, 0.9, 0.9], Forearm: [1, 0.88, 0.9], Thigh: [1, 0.96, 0.96],
  },
  broad: {
    Pelvis_03: [1.02, 1.12, 1.08], Spine1_05: [1.02, 1.22, 1.1], Clavicle: [1.12, 1, 1], UpperArm: [1, 1.12, 1.12],
    Forearm: [1, 1.08, 1.08], Thigh: [1.02, 1.1, 1.08],
  },
  muscular: {
    Pelvis_03: [1, 1.04, 1.04], Spine_04: [1.02, 1.1, 1.06], Spine1_05: [1.02, 1.26, 1.1], Clavicle: [1.16, 1, 1],
    UpperArm: [1, 1.18, 1.18], Forearm: [1, 1.12, 1.12], Thigh: [1, 1.12, 1.12],
  },
  slim: {
    Pelvis_03: [0.98, 0.75, 0.9], Spine_04: [0.98, 1, 1], Spine1_05: [0.98, 1, 1], Clavicle: [0.9, 1, 0.9],
    UpperArm: [0.96, 0.96, 0.96], Forearm: [1, 1, 0.78], Thigh: [1, 0.84, 0.84], Calf: [1, 1, 1],
  },
  teen: {
    Head_055: [1.12, 1.12, 1.12], Pelvis_03: [0.96, 0.94, 0.94], Spine1_05: [0.96, 0.94, 0.94], UpperArm: [0.96, 0.9, 0.9],
    Thigh: [0.96, 0.9, 0.9],
  },
  child: {
    Head_055: [1.34, 1.34, 1.34], Pelvis_03: [0.88, 0.9, 0.9], Spine_04: [1.2, 1.2, 1.2], Spine1_05: [0.84, 0.86, 0.86],
    UpperArm: [0.84, 1.1, 1.1], Forearm: [1, 0.8, 0.8], Thigh: [0.7, 0.9, 0.9], Calf: [0.82, 0.9, 0.9],
  },
  chibi: {
    Head_055: [4, 4, 4], Neck_06: [0.72, 0.76, 0.76], Pelvis_03: [0.92, 1.22, 1.22], Spine_04: [0.68, 1, 1],
    Spine1_05: [1, 0.9, 0.9], Clavicle: [1.24, 0.9, 0.9], UpperArm: [1.2, 1.3, 1.3], Forearm: [0.7, 1, 1],
    Hand: [1.45, 1, 1], Thigh: [0.62, 0.8, 0.8], Calf: [0.7, 0.9, 0.9], Foot: [1.06, 0.82, 1.16],
  },
};

/** The short name an override uses for a bone: "Pelvis_03", or "Clavicle" for both clavicles. */
function overrideName(bone: ScaledBone): string {
  const sided = /^Bip001_[LR]_([A-Za-z]+)_\d+$/.exec(bone);
  return sided ? sided[1] : bone.replace(/^Bip001_/, '');
}

const NEUTRAL: Vec3 = [1, 1, 1];

/**
 * Scale factors per scaled bone for a body type. Every type starts from all bones at 1 except
 * the upper spine at (1, 1.02, 1.02), then takes its own overrides.
 */
export function boneScales(bodyType: string | undefined): Readonly<Record<ScaledBone, Vec3>> {
  const overrides = OVERRIDES[bodyTypeProfile(bodyType).id];
  const scales = {} as Record<ScaledBone, Vec3>;
  for (const bone of SCALED_BONES) {
    const base: Vec3 = bone === 'Bip001_Spine1_05' ? [1, 1.02, 1.02] : NEUTRAL;
    scales[bone] = overrides[overrideName(bone)] ?? base;
  }
  return scales;
}
