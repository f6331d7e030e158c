/**
 * The next free number for `prefix`: start − 1, raised to the largest n among
 * ids of the form prefix + n (digits only), plus 1. Numbers freed by deletions
 * below the largest one are never handed out again, so ids stay stable in
 * saved timelines and screenshots.
 */
export function nextFreeNumber(prefix: string, start: number, ids: Iterable<string>): number {
  let largest = start - 1;
  for (const id of ids) {
    if (!id.startsWith(prefix)) continue;
    const digits = id.slice(prefix.length);
    if (/^\d+$/.test(digits)) largest = Math.max(largest, Number(digits));
  }
  return largest + 1;
}

/** Display numbers have at least two digits: 01, 12, 100. */
export const twoDigit = (n: number): string => String(n).padStart(2, '0');
