const field = (project: unknown, key: string): unknown =>
  typeof project === 'object' && project !== null ? (project as Record<string, unknown>)[key] : undefined;

const lengthOf = (value: unknown): number => (Array.isArray(value) ? value.length : 0);

/**
 * Characters of a director project as the desk keeps them: entries of
 * `objects` whose kind is "character". A new node's placeholder has no
 * objects, only an (empty) `actors` list, which is counted instead.
 */
export function countCharacters(project: unknown): number {
  const objects = field(project, 'objects');
  if (!Array.isArray(objects)) return lengthOf(field(project, 'actors'));
  return objects.filter((object) => (object as { kind?: unknown } | null)?.kind === 'character').length;
}

export const countCameraPositions = (project: unknown): number => lengthOf(field(project, 'cameras'));

/** The line a director node's card shows about its scene. */
export const directorSummary = (project: unknown): string =>
  `${countCharacters(project)} 个角色 · ${countCameraPositions(project)} 个机位`;
