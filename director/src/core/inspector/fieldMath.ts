export interface FieldRange {
  min?: number;
  max?: number;
  step: number;
}

const MAX_DECIMALS = 6;
const PX_PER_STEP = 10;

export const clampTo = (value: number, { min = -Infinity, max = Infinity }: Pick<FieldRange, 'min' | 'max'>) =>
  Math.min(max, Math.max(min, value));

/** Decimals written in a number's shortest form (1e-7 counts as 7). */
export function decimalsOf(value: number): number {
  if (!Number.isFinite(value)) return 0;
  const text = String(value);
  const exponent = /e-(\d+)$/.exec(text);
  if (exponent) return Number(exponent[1]) + (text.split('e')[0].split('.')[1]?.length ?? 0);
  return text.split('.')[1]?.length ?? 0;
}

/**
 * The value of a handle dragged `dx` pixels from where it was pressed: one step per 10 px,
 * kept in range and written with the decimals of the step or the start value, whichever has more.
 */
export function draggedValue(start: number, dx: number, range: FieldRange): number {
  const raw = clampTo(start + Math.round(dx / PX_PER_STEP) * range.step, range);
  return roundTo(raw, Math.min(MAX_DECIMALS, Math.max(decimalsOf(range.step), decimalsOf(start))));
}

/** One step up or down from the keyboard, kept in range. */
export function steppedValue(start: number, direction: 1 | -1, range: FieldRange): number {
  return draggedValue(start, direction * PX_PER_STEP, range);
}

const roundTo = (value: number, decimals: number) => {
  const rounded = Number(value.toFixed(decimals));
  return rounded === 0 ? 0 : rounded;
};

/** A typed value for a clamped field: numbers come back in range, anything else keeps the old value. */
export function committedValue(typed: string, previous: number, range: Pick<FieldRange, 'min' | 'max'>): number {
  const value = Number.parseFloat(typed);
  return Number.isFinite(value) ? clampTo(value, range) : previous;
}
