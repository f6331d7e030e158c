/** Manifests may write "v1.2.0"; the banner adds its own "v". */
export function versionWithoutPrefix(version: string): string {
  return version.replace(/^[vV]/, '');
}

function versionPieces(version: string): number[] {
  const core = versionWithoutPrefix(version).split(/[+-]/)[0];
  return core.split('.').map((piece) => {
    const digits = /^\d+/.exec(piece);
    return digits ? Number.parseInt(digits[0], 10) : 0;
  });
}

/** Positive when `left` is newer than `right`, negative when older, 0 when equal. */
export function compareVersions(left: string, right: string): number {
  const a = versionPieces(left);
  const b = versionPieces(right);
  for (let index = 0; index < Math.max(a.length, b.length); index += 1) {
    const difference = (a[index] ?? 0) - (b[index] ?? 0);
    if (difference !== 0) return difference;
  }
  return 0;
}
