export interface CrowdForm {
  rows: number;
  columns: number;
  spacing: number;
}

export const DEFAULT_CROWD_FORM: CrowdForm = { rows: 3, columns: 3, spacing: 1.2 };
const MAX_SIDE = 12;

const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value));

/** The crowd panel's typed values made usable: whole sides of 1 to 12, a spacing of 0.1 to 10. */
export function normalizeCrowdForm(rows: string, columns: string, spacing: string): CrowdForm {
  const side = (text: string) => {
    const value = Number.parseFloat(text);
    return Number.isFinite(value) ? clamp(Math.round(value), 1, MAX_SIDE) : 1;
  };
  const gap = Number.parseFloat(spacing);
  return {
    rows: side(rows),
    columns: side(columns),
    spacing: Number.isFinite(gap) ? Math.round(clamp(gap, 0.1, 10) * 100) / 100 : DEFAULT_CROWD_FORM.spacing,
  };
}
