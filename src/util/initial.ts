/** The first character of a name (a whole code point, so emoji and rare characters stay intact). */
export function initialOf(name: string): string {
  return Array.from(name)[0] ?? '';
}
