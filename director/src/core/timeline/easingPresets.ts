import type { KeyframeEasing } from '../project/types';

type Pair = [number, number];

export interface EasingPreset {
  id: string;
  label: string;
  /** Absent for "无": choosing it removes both handles. */
  outgoing?: Pair;
  incoming?: Pair;
}

/** The preset curves in the order of the preset menu. */
export const EASING_PRESETS: readonly EasingPreset[] = [
  { id: 'none', label: '无' },
  { id: 'ease-in', label: '缓入', outgoing: [0.42, 0], incoming: [0, 0] },
  { id: 'quad-in', label: '二次方缓入', outgoing: [1 / 3, 0], incoming: [-1 / 3, -2 / 3] },
  { id: 'cubic-in', label: '三次方缓入', outgoing: [1 / 3, 0], incoming: [-1 / 3, -1] },
  { id: 'ease-out', label: '缓出', outgoing: [0, 0], incoming: [-0.42, 0] },
  { id: 'quad-out', label: '二次方缓出', outgoing: [1 / 3, 2 / 3], incoming: [-1 / 3, 0] },
  { id: 'cubic-out', label: '三次方缓出', outgoing: [1 / 3, 1], incoming: [-1 / 3, 0] },
  { id: 'ease', label: '缓动', outgoing: [0.25, 0.1], incoming: [-0.75, 0] },
  { id: 'quad-in-out', label: '二次方缓动', outgoing: [0.455, 0.03], incoming: [-0.485, -0.045] },
  { id: 'cubic-in-out', label: '三次方缓动', outgoing: [0.645, 0.045], incoming: [-0.645, 0] },
  { id: 'back-out', label: '回弹离开', outgoing: [0.175, 0.885], incoming: [-0.68, 0.275] },
];

const PRESET_TOLERANCE = 0.0001;

const samePair = (a: Pair | undefined, b: Pair | undefined) =>
  a === undefined || b === undefined ? a === b : Math.abs(a[0] - b[0]) <= PRESET_TOLERANCE && Math.abs(a[1] - b[1]) <= PRESET_TOLERANCE;

/** The preset a segment's handles match, if any ("无" when neither end has one). */
export function presetOfSegment(outgoing: Pair | undefined, incoming: Pair | undefined): EasingPreset | undefined {
  return EASING_PRESETS.find((preset) => samePair(preset.outgoing, outgoing) && samePair(preset.incoming, incoming));
}

/** The easing of a segment's start keyframe with its outgoing handle replaced. */
export const withOutgoing = (easing: KeyframeEasing | undefined, outgoing: Pair | undefined): KeyframeEasing => {
  const { outgoing: _old, ...rest } = easing ?? {};
  return outgoing ? { ...rest, outgoing: [...outgoing] } : rest;
};

/** The easing of a segment's end keyframe with its incoming handle replaced. */
export const withIncoming = (easing: KeyframeEasing | undefined, incoming: Pair | undefined): KeyframeEasing => {
  const { incoming: _old, ...rest } = easing ?? {};
  return incoming ? { ...rest, incoming: [...incoming] } : rest;
};
