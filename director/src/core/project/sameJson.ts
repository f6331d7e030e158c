/**
 * Whether two values have the same JSON text, without writing either out.
 * Shared sub-records are skipped by identity, so comparing two snapshots that
 * differ in one object touches only the path to that object.
 */
export function sameJson(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  const left = jsonValue(a);
  const right = jsonValue(b);
  if (left === right) return true;
  if (typeof left !== 'object' || typeof right !== 'object' || left === null || right === null) return false;
  if (Array.isArray(left) !== Array.isArray(right)) return false;
  if (Array.isArray(left)) {
    const other = right as unknown[];
    if (left.length !== other.length) return false;
    return left.every((item, index) => sameJson(arrayItem(item), arrayItem(other[index])));
  }
  const leftKeys = presentKeys(left as Record<string, unknown>);
  const rightRecord = right as Record<string, unknown>;
  if (leftKeys.length !== presentKeys(rightRecord).length) return false;
  return leftKeys.every((key) => sameJson((left as Record<string, unknown>)[key], rightRecord[key]));
}

// JSON writes non-finite numbers as null and leaves out what it cannot write.
function jsonValue(value: unknown): unknown {
  if (typeof value === 'number' && !Number.isFinite(value)) return null;
  return value;
}

function arrayItem(value: unknown): unknown {
  return value === undefined || typeof value === 'function' || typeof value === 'symbol' ? null : value;
}

function presentKeys(record: Record<string, unknown>): string[] {
  return Object.keys(record).filter((key) => {
    const value = record[key];
    return value !== undefined && typeof value !== 'function' && typeof value !== 'symbol';
  });
}
